#include "reports/measurement_pictures.h"

#include <QFileInfo>

namespace quarin::reports {

QString MeasurementPictureFile(const QString& picturesFolder, const QString& messnr, int n) {
    if (messnr.isEmpty() || messnr.startsWith(u'.') || messnr.contains(u'/') ||
        messnr.contains(u'\\'))
        return QString();
    return picturesFolder + messnr + QStringLiteral("_P") + QString::number(n) +
           QStringLiteral(".jpg");
}

bool HasMeasurementPicture(const QString& picturesFolder, const QString& messnr) {
    for (int n = 1; n <= 4; ++n) {
        const QString file = MeasurementPictureFile(picturesFolder, messnr, n);
        if (!file.isEmpty() && QFileInfo(file).isFile())
            return true;
    }
    return false;
}

}  // namespace quarin::reports
