// Lenient number parsing reads every instrument reply and import field; it
// must never crash or overflow on any text.
#include <cstddef>
#include <cstdint>

#include "base/cp1252.h"
#include "base/fixed_point.h"
#include "base/text_helpers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = quarin::DecodeCp1252(
        QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    const std::int64_t n = quarin::ParseIntLenient(text);
    const double f = quarin::ParseFloatLenient(text);
    (void)quarin::ZeroPad(n, static_cast<int>(size % 40));
    (void)quarin::BlankPad(n, static_cast<int>(size % 40));
    (void)quarin::FormatFixed(f, static_cast<int>(size % 8));
    (void)quarin::TrimBlanks(text);
    (void)quarin::Columns(text, static_cast<int>(size % 17), static_cast<int>(size % 23));
    return 0;
}
