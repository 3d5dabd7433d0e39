#pragma once

#include <QString>
#include <utility>
#include <vector>

class QWidget;

namespace quarin {

// The current texts of a window or frame under the keys the window
// translation reads them from: the window caption, and per component its
// caption, hint, file filter and indexed item texts. Nested windows and
// frames are left to their own harvest, as the translation leaves them.
// Empty hints and filters are left out: they have nothing to translate.
std::vector<std::pair<QString, QString>> HarvestWindowTexts(QWidget* root,
                                                            const QString& windowName);

}  // namespace quarin
