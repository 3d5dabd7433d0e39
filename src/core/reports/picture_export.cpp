#include "reports/picture_export.h"

#include <QImage>
#include <QSaveFile>

#include "reports/page_document.h"
#include "reports/page_output.h"

namespace quarin::reports {

QStringList WritePagePictures(const PageDocument& document, const QString& chosenPath) {
    QStringList failed;
    const QString base = PictureBaseName(chosenPath);
    for (int i = 0; i < document.PageCount(); ++i) {
        // Numbered by position: a damaged page file may repeat page numbers,
        // and one picture must never overwrite another.
        const QString path = PicturePageFileName(base, i + 1);
        const QImage image = RenderPageImage(document, i, kPictureExportDpi);
        QSaveFile file(path);
        if (image.isNull() || !file.open(QIODevice::WriteOnly) ||
            !image.save(&file, "JPG", kPictureJpegQuality) || !file.commit()) {
            failed.append(path);
        }
    }
    return failed;
}

}  // namespace quarin::reports
