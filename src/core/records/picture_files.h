#pragma once

#include <QString>
#include <QStringList>

namespace quarin::records {

inline constexpr int kPicturesPerMeasurement = 4;

// The safe file stem of a measurement's pictures: the stored `Messnr` when it
// is made only of letters, digits, "_" and "-"; empty otherwise, so a number
// read from a file can never name a path outside the pictures folder.
QString SafePictureStem(const QString& messnr);

// `folder` + stem + "_P1.jpg" ... "_P4.jpg"; empty when the stem is not safe.
QStringList PicturePaths(const QString& picturesFolder, const QString& messnr);

}  // namespace quarin::records
