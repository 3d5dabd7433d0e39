// Free-text dates come from measurement files; any text must parse to a
// valid date or to nothing, never crash.
#include <cstddef>
#include <cstdint>

#include "base/cp1252.h"
#include "base/date_time_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = quarin::DecodeCp1252(
        QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    const QDateTime value = quarin::ParseDateTimeText(text);
    if (value.isValid()) {
        (void)quarin::DisplayDateTime(value);
        const QDateTime back = quarin::ParseStoredDateTime(quarin::StoredDateTime(value));
        if (back != value)
            __builtin_trap();
    }
    return 0;
}
