#include "base/text_helpers.h"
#include "db/connection.h"
#include "db/table.h"
#include "link/identification.h"
#include "link/inspector_record_layout.h"
#include "link/instrument_link.h"
#include "link/read_out.h"
#include "records/record_text.h"

// "Prüfer vom Gerät holen": the instrument's inspectors into `Pruefer`,
// skipping those already there.
namespace quarin {

namespace {

// The inspectors of the instrument not yet in `Pruefer`; stops at a link error.
int CopyInspectors(InstrumentLink& link, db::Connection& mainDatabase) {
    InstrumentState& state = link.State();
    InstrumentDisplay& display = link.Display();
    int added = 0;
    if (state.InspectorCount > 0) {
        using db::Value;
        db::Table pruefer(mainDatabase, u"Pruefer");
        link.OpenInstrumentPort();
        display.ProgressVisible = true;
        display.ProgressMaximum = state.InspectorCount;
        display.ProgressValue = 0;
        link.NotifyChanged();
        for (int i = 0; i < state.InspectorCount; ++i) {
            if (!link.SendCommand(QStringLiteral("R306") + QString::number(i)))
                break;
            const InspectorRecord inspector =
                ReadInspectorRecord(records::RecordText(link.ReplyBytes()));
            const std::vector<Value> key = {Value(inspector.number), Value(inspector.name),
                                            Value(inspector.street), Value(inspector.postcode),
                                            Value(inspector.town)};
            if (pruefer.Find(pruefer.ByIndex(u"All"), key))
                continue;
            db::Record row = pruefer.NewRecord();
            row.Set(u"Nr", Value(inspector.number));
            row.Set(u"Name", Value(inspector.name));
            row.Set(u"Strasse", Value(inspector.street));
            row.Set(u"PLZ", Value(inspector.postcode));
            row.Set(u"Ort", Value(inspector.town));
            row.Set(u"Tel", Value(inspector.phone));
            if (inspector.pin)
                row.Set(u"Pin", Value(static_cast<std::int64_t>(*inspector.pin)));
            pruefer.Append(row);
            ++added;
            ++display.ProgressValue;
            link.NotifyChanged();
        }
        link.ClosePort();
    }
    return added;
}

}  // namespace

std::optional<int> FetchInspectors(InstrumentLink& link, db::Connection& mainDatabase) {
    // Inside the instrument dialog the operation is the dialog's; alone (the
    // command line) this is its own.
    std::optional<InstrumentLink::Operation> operation;
    if (!link.OperationRunning())
        operation.emplace(link);
    const Services& services = link.GetServices();
    if (!RunInfo(link))
        return std::nullopt;  // reported by the identification

    InstrumentState& state = link.State();
    InstrumentDisplay& display = link.Display();
    int added = 0;
    try {
        added = CopyInspectors(link, mainDatabase);
    } catch (const std::exception& error) {
        // The row that failed was not stored; the fetch ends here.
        services.prompter.ShowError(QString::fromStdString(error.what()));
        link.ClosePort();
        display.ProgressVisible = false;
        state.CommFailed = true;
        link.NotifyChanged();
        return std::nullopt;
    }
    display.ProgressVisible = false;
    if (link.LinkError()) {
        // A fetch that broke off is a failure, whatever was added before.
        link.ReportFailure(u"@KOMMUNIKATIONSFEHLER");
        state.CommFailed = true;
        link.NotifyChanged();
        return std::nullopt;
    }
    display.Info[0] =
        QString::number(added) + u' ' + services.Text(u"FormGer", u"@PRUEFERUEBERTRAGEN");
    link.NotifyChanged();
    return added;
}

}  // namespace quarin
