#pragma once

#include <QString>
#include <QStringList>

#include "records/picture_files.h"

namespace quarin::views {

// The picture names are the records' rule, shared with the cloud import that
// writes them.
using records::kPicturesPerMeasurement;
using records::PicturePaths;
using records::SafePictureStem;

// Removes those of the four picture files that exist; returns how many.
int DeletePictures(const QString& picturesFolder, const QString& messnr);

}  // namespace quarin::views
