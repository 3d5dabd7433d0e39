#include "reports/barcode_painter.h"

#include <zint.h>

#include <QPainter>
#include <algorithm>
#include <memory>

#include "base/cp1252.h"

namespace quarin::reports {
namespace {

struct SymbolDeleter {
    void operator()(zint_symbol* symbol) const { ZBarcode_Delete(symbol); }
};

// The page file knows Code 39 extended and the three Code 128 sets. This
// zint selects Code 128 sets by itself except for set B, which it can force;
// set A and C texts are encoded with its automatic choice, which reads the
// same.
int ZintSymbology(std::int32_t symbology) {
    switch (symbology) {
        case 2:
        case 4:
            return BARCODE_CODE128;
        case 3:
            return BARCODE_CODE128B;
        default:
            return BARCODE_EXCODE39;
    }
}

}  // namespace

void DrawBarcode(QPainter& painter, const BarcodeRecord& record, const DeviceUnits& units) {
    if (record.text.isEmpty() || !(record.height > 0) || !(record.moduleWidth > 0))
        return;
    std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
    if (!symbol)
        return;
    symbol->symbology = ZintSymbology(record.symbology);
    symbol->show_hrt = 0;
    symbol->whitespace_width = 0;
    symbol->border_width = 0;
    symbol->output_options |= BARCODE_NO_QUIET_ZONES;
    symbol->input_mode = DATA_MODE;
    const QByteArray data = EncodeCp1252(record.text);
    if (ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(data.constData()),
                        static_cast<int>(data.size())) >= ZINT_ERROR)
        return;
    if (ZBarcode_Buffer_Vector(symbol.get(), 0) >= ZINT_ERROR || !symbol->vector)
        return;
    if (symbol->width <= 0 || !(symbol->vector->width > 0))
        return;
    // Vector units per module, whatever scale this zint uses.
    const double unit = symbol->vector->width / symbol->width;

    // Damaged page files may ask for anything; a barcode stays within a sheet.
    const double module = std::min(units.Exact(record.moduleWidth), 1000.0);
    const double height = std::min(units.Exact(record.height), 100000.0);
    painter.save();
    painter.translate(units.Exact(record.x + 1), units.Exact(record.y + 0.5));
    // Windows angles turn counter-clockwise on the page.
    painter.rotate(-(record.angle % 360));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (const zint_vector_rect* r = symbol->vector->rectangles; r; r = r->next) {
        painter.drawRect(QRectF(r->x / unit * module, 0, r->width / unit * module, height));
    }
    painter.restore();
}

}  // namespace quarin::reports
