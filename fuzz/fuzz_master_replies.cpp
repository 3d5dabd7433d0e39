// The replies that carry the instrument's customers, inspectors, fuels and
// checklists, each read by fixed columns: no reply may crash them, and what
// the read-out keeps stays within its widths and ranges. The first byte picks
// the reply and the layout.
#include <cstddef>
#include <cstdint>

#include "link/checklist_record_layout.h"
#include "link/customer_record_layout.h"
#include "link/fuel_replies.h"
#include "link/inspector_record_layout.h"
#include "link/read_out.h"
#include "link/read_out_session.h"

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
            quarin::ReadOneLineCustomer(reply, customer);
            break;
        case 1: {
            const quarin::CustomerRecordFormat format =
                quarin::CustomerFormatFor(true, (data[0] & 0x20) != 0);
            for (int part = 1; part <= 4; ++part)
                quarin::ReadCustomerPart(reply, part, (data[0] & 0x40) != 0 ? 7 : 6, format,
                                         customer);
            break;
        }
        case 2:
            (void)quarin::ReadInspectorRecord(reply);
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
        case 5:
            (void)quarin::ReadChecklistDirectory(reply);
            break;
        default:
            (void)quarin::ReadChecklistLine(reply);
            break;
    }
    // The numbers the cache and `Kundenin` keep, normalised as the read-out does.
    const QString number = quarin::NormaliseCustomerNumber(customer.KndNr, options);
    const QString installation = quarin::NormaliseInstallationNumber(customer.ANr, options);
    if (installation.isEmpty() || (!options.customerNumbersNumeric && number.size() > 16))
        __builtin_trap();
    return 0;
}
