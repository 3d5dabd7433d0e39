#include "views/measurement_pictures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace quarin::views {

int DeletePictures(const QString& picturesFolder, const QString& messnr) {
    int removed = 0;
    for (const QString& path : PicturePaths(picturesFolder, messnr)) {
        // Only a plain file: a link placed there could point anywhere.
        const QFileInfo info(path);
        if (info.isFile() && !info.isSymLink() && QFile::remove(path))
            ++removed;
    }
    return removed;
}

}  // namespace quarin::views
