#pragma once

#include <QImage>
#include <QString>

namespace quarin::reports {

class PageDocument;

inline constexpr int kDefaultPdfResolution = 200;
inline constexpr int kPictureExportDpi = 150;

// A page drawn on a white bitmap of the page's size at `dpi`, outlined with
// one black pixel, as the preview, the picture export and the PDF show it.
QImage RenderPageImage(const PageDocument& document, int pageIndex, int dpi);

// The whole document as a PDF of A4 pages (landscape when the document says
// so): vector drawing with real text, pictures embedded at `resolutionDpi`.
// False when the file cannot be written.
bool WritePdf(const PageDocument& document, const QString& fileName,
              int resolutionDpi = kDefaultPdfResolution);

// `fileName` without its extension: cut before the last "." of the file
// name itself (not the first character of it), never inside a folder name.
QString PictureBaseName(const QString& fileName);
// base + "_" + page number with three digits + ".JPG".
QString PicturePageFileName(const QString& baseName, int pageNumber);

}  // namespace quarin::reports
