#pragma once

#include <QString>
#include <QStringList>

namespace quarin::reports {

class PageDocument;

// The JPEG quality of page pictures: text edges stay clean.
inline constexpr int kPictureJpegQuality = 92;

// One JPEG per page at the picture resolution, named after `chosenPath`
// (base name + "_001.JPG", "_002.JPG", ...). Returns the files that could not
// be written; the others are written all the same.
QStringList WritePagePictures(const PageDocument& document, const QString& chosenPath);

}  // namespace quarin::reports
