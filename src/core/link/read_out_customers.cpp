#include "base/text_helpers.h"
#include "db/connection.h"
#include "db/table.h"
#include "link/customer_record_layout.h"
#include "link/instrument_link.h"
#include "link/read_out.h"
#include "link/read_out_session.h"
#include "records/numbering_rules.h"
#include "records/record_text.h"
#include "records/transfer_rows.h"

// The instrument's customer records: the one-line layout of the older TD6
// and RQ110 formats ("R303"), and the four-part layout of all others
// ("R3031".."R3034"), whose installation part exists in a short-number and
// a long-number variant.
namespace quarin {
namespace {

using records::RecordText;

constexpr int kMaxCachedCustomers = 4097;

bool Send(InstrumentLink& link, const QString& command, RecordText& reply) {
    if (!link.SendCommand(command))
        return false;
    reply = RecordText(link.ReplyBytes());
    return true;
}

bool ReadShortLayout(InstrumentLink& link, const ReadOutOptions& options, int index,
                     records::MeasurementCopies& c) {
    RecordText reply;
    if (!Send(link, QStringLiteral("R303") + ZeroPad(index - 1, 5), reply))
        return false;
    ReadOneLineCustomer(reply, c);
    c.KndNr = NormaliseCustomerNumber(c.KndNr, options);
    c.ANr = NormaliseInstallationNumber(c.ANr, options).left(10);
    return true;
}

bool ReadFourPartLayout(InstrumentLink& link, const ReadOutOptions& options, int index,
                        records::MeasurementCopies& c) {
    // The entry number and a backslash come first: five places on the
    // families 3-7, six on the extended TD6 and RQ110.
    const int start = link.State().Family <= 2 ? 7 : 6;
    const CustomerRecordFormat format =
        CustomerFormatFor(true, link.State().LongInstallationNumbers);
    const QString argument = ZeroPad(index - 1, 4);
    static const QString kCommands[] = {QStringLiteral("R3031"), QStringLiteral("R3032"),
                                        QStringLiteral("R3033"), QStringLiteral("R3034")};
    RecordText r;
    for (int part = 1; part <= 4; ++part) {
        if (!Send(link, kCommands[part - 1] + argument, r))
            return false;
        ReadCustomerPart(r, part, start, format, c);
    }
    c.KndNr = NormaliseCustomerNumber(c.KndNr, options);
    c.ANr = NormaliseInstallationNumber(c.ANr, options).left(10);
    return true;
}

}  // namespace

namespace {

records::NumberingRules RulesOf(const ReadOutOptions& options) {
    return records::NumberingRules({options.customerNumbersNumeric, options.customerNumberDigits,
                                    options.installationNumberDigits});
}

}  // namespace

QString NormaliseCustomerNumber(const QString& number, const ReadOutOptions& options) {
    // The instrument pads its fields with blanks; they are no part of the number.
    return RulesOf(options).NormaliseCustomerNumber(TrimBlanks(number));
}

QString NormaliseInstallationNumber(const QString& number, const ReadOutOptions& options) {
    const records::NumberingRules rules = RulesOf(options);
    // An instrument installation without a number is its customer's first.
    if (ParseIntLenient(TrimBlanks(number)) == 0)
        return rules.NormaliseInstallationNumber(u"1");
    return rules.NormaliseInstallationNumber(TrimBlanks(number));
}

CustomerLoad LoadDeviceCustomer(InstrumentLink& link, records::MeasurementSink& sink,
                                const ReadOutOptions& options, ReadOutState& state, int index,
                                int* position) {
    TransferLog& log = link.GetServices().log;
    log.LogLine(QStringLiteral("LoadKunde ") + QString::number(index));
    for (size_t i = 0; i < state.customers.size(); ++i) {
        if (state.customers[i].index == index) {
            *position = static_cast<int>(i);
            return CustomerLoad::Available;
        }
    }
    if (index < 1 || index > link.State().CustomerCount ||
        static_cast<int>(state.customers.size()) >= kMaxCachedCustomers) {
        return CustomerLoad::Unavailable;
    }

    DeviceCustomer customer;
    customer.index = index;
    const bool shortLayout = link.State().Family <= 2 && !link.State().ExtendedFormat;
    const bool complete = shortLayout ? ReadShortLayout(link, options, index, customer.data)
                                      : ReadFourPartLayout(link, options, index, customer.data);
    // Half a customer is not kept: the measurement that asked for it is
    // dropped, and the next read-out reads both again.
    if (!complete)
        return CustomerLoad::LinkFailed;

    sink.Write([customer, shortLayout](db::Connection& database) {
        records::WriteCustomerTransferRow(database, customer.index, customer.data, shortLayout);
    });
    state.customers.push_back(customer);
    *position = static_cast<int>(state.customers.size()) - 1;
    log.LogLine(QStringLiteral("Kundendatensatz:") + QString::number(index) +
                QStringLiteral(" Kundepos:") + QString::number(*position) + QStringLiteral(" - ") +
                customer.data.KndNr + u'/' + QString::number(ParseIntLenient(customer.data.ANr)));
    return CustomerLoad::Available;
}

}  // namespace quarin
