/*
 * Builds the picture file names of a measurement from its Messnr, refusing numbers that are unfit
 * for a file name.
 */
#include "records/picture_files.h"

#include <QDir>

namespace quarin::records {

QString SafePictureStem(const QString& messnr) {
    if (messnr.isEmpty())
        return QString();
    for (const QChar c : messnr) {
        // Compares ASCII ranges, so "ä" is refused too. One bad character rejects the whole
        // number; replacing it could give two measurements the same stem.
        const bool safe = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                          (c >= u'0' && c <= u'9') || c == u'_' || c == u'-';
        if (!safe)
            return QString();
    }
    return messnr;
}

QStringList PicturePaths(const QString& picturesFolder, const QString& messnr) {
    const QString stem = SafePictureStem(messnr);
    // An empty folder would otherwise yield names relative to the working directory.
    if (stem.isEmpty() || picturesFolder.isEmpty())
        return {};
    QStringList paths;
    const QDir folder(picturesFolder);
    for (int i = 1; i <= kPicturesPerMeasurement; ++i)
        paths << folder.filePath(stem + QStringLiteral("_P%1.jpg").arg(i));
    return paths;
}

}  // namespace quarin::records
