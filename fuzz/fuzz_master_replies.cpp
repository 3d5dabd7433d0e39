// The replies that carry the instrument's customers, inspectors, fuels and
// checklists, each read by fixed columns: no reply may crash them or give a
// count outside its range. The first byte picks the reply and the layout.
#include <cstddef>
#include <cstdint>

#include "link/master_replies.h"
#include "link/read_out.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1),
                           static_cast<qsizetype>(size - 1));
    const quarin::records::RecordText reply(bytes);
    const QString text = QString::fromLatin1(bytes);
    quarin::ReadOutOptions options;
    options.customerNumbersNumeric = (data[0] & 0x80) != 0;
    quarin::records::MeasurementCopies customer;
    switch (data[0] % 8) {
        case 0:
            quarin::ParseCustomerLine(reply, options, customer);
            break;
        case 1: {
            const quarin::CustomerLayout layout{(data[0] & 0x40) != 0 ? 7 : 6,
                                                (data[0] & 0x20) != 0};
            for (int part = 1; part <= 4; ++part)
                quarin::ParseCustomerPart(part, reply, layout, options, customer);
            break;
        }
        case 2:
            (void)quarin::ParseInspectorReply(reply);
            break;
        case 3: {
            const int fuels = quarin::ParseFuelCount(text);
            if (fuels < 0 || fuels > 17)
                __builtin_trap();
            break;
        }
        case 4:
            (void)quarin::ParseFuelName(text);
            break;
        case 5: {
            const std::vector<int> lists = quarin::ParseChecklistDirectory(reply);
            if (lists.size() > 8)
                __builtin_trap();
            for (const int items : lists) {
                if (items < 0)
                    __builtin_trap();
            }
            break;
        }
        case 6:
            (void)quarin::ParseChecklistName(reply);
            break;
        default:
            (void)quarin::ParseChecklistItem(reply);
            break;
    }
    // Cut to what the cache and `Kundenin` keep.
    if (customer.KndNr.size() > 16 && !options.customerNumbersNumeric)
        __builtin_trap();
    if (customer.ANr.size() > 10 || customer.KName.size() > 30 || customer.Brennstoff.size() > 40)
        __builtin_trap();
    return 0;
}
