#pragma once

#include "reports/device_units.h"
#include "reports/page_records.h"

class QPainter;

namespace quarin::reports {

// Draws a barcode record's bars, left edge and top at the record's position
// (already offset), bars of the record's height and module width, turned by
// its angle. A text the symbology cannot encode draws nothing.
void DrawBarcode(QPainter& painter, const BarcodeRecord& record, const DeviceUnits& units);

}  // namespace quarin::reports
