#pragma once

#include <QString>

namespace quarin::reports {

// The photo n (1..4) of a measurement: the pictures folder, the measurement
// number, "_P", n and ".jpg". Empty for a measurement number that is no safe
// picture stem (the records' rule), so a number an imported file carried
// never reads a file elsewhere.
QString MeasurementPictureFile(const QString& picturesFolder, const QString& messnr, int n);

// Whether any of the measurement's four photos exists.
bool HasMeasurementPicture(const QString& picturesFolder, const QString& messnr);

}  // namespace quarin::reports
