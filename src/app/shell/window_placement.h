#pragma once

#include <QString>

class QWidget;

namespace quarin {

// A window's size and position kept in the user settings under its name, so
// it opens where the user left it.
void RestorePlacement(QWidget& window, const QString& name);
void SavePlacement(const QWidget& window, const QString& name);

}  // namespace quarin
