/*
 * Keeps a window's geometry as Qt's byte array in the user settings and restores it, leaving the
 * window as it is when none was saved.
 */
#include "app/shell/window_placement.h"

#include <QWidget>

#include "shell/user_settings.h"

namespace quarin {

void RestorePlacement(QWidget& window, const QString& name) {
    const QByteArray geometry =
        UserSettings::Instance().Value(name, QStringLiteral("Geometry")).toByteArray();
    if (!geometry.isEmpty())
        window.restoreGeometry(geometry);
}

void SavePlacement(const QWidget& window, const QString& name) {
    UserSettings::Instance().SetValue(name, QStringLiteral("Geometry"), window.saveGeometry());
}

}  // namespace quarin
