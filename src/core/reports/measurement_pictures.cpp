/*
 * Looks up a measurement's photo paths by the records' naming rule and tests the disk for them,
 * asking for the path list afresh on each call.
 */
#include "reports/measurement_pictures.h"

#include <QFileInfo>

#include "records/picture_files.h"

namespace quarin::reports {

QString MeasurementPictureFile(const QString& picturesFolder, const QString& messnr, int n) {
    const QStringList paths = records::PicturePaths(picturesFolder, messnr);
    if (n < 1 || n > paths.size())
        return QString();
    // Photo numbers start at 1, list positions at 0.
    return paths[n - 1];
}

bool HasMeasurementPicture(const QString& picturesFolder, const QString& messnr) {
    for (const QString& file : records::PicturePaths(picturesFolder, messnr)) {
        if (QFileInfo(file).isFile())
            return true;
    }
    return false;
}

}  // namespace quarin::reports
