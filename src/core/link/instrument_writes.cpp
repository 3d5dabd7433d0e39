/*
 * Carries out the writes to the instrument: installations with their customers, inspectors,
 * clearing the measurement memory and setting the clock. Both sends go through RunSend, which runs
 * their steps in one LinkOperation and then, unless the link failed, reads the counts again in a
 * second one. Clearing and clock setting hold a LinkOperation of their own and end with an
 * identification. Within an operation a plain return after a failed SendCommand is enough, because
 * the link error stays set and the LinkOperation destructor closes the port and shows the message.
 * Refusals by the instrument go through Fail() instead, and a failed identification is marked
 * Reported().
 */
#include "link/instrument_writes.h"

#include <functional>
#include <optional>

#include "base/text_helpers.h"
#include "db/connection.h"
#include "db/table.h"
#include "link/customer_record_layout.h"
#include "link/identification.h"
#include "link/inspector_record_layout.h"
#include "link/instrument_link.h"
#include "link/link_operation.h"
#include "link/link_settings.h"
#include "link/type_code.h"
#include "records/master_data_copies.h"

namespace quarin {
namespace {

using db::Value;

// The reply with which the instrument refuses a record (memory full, record
// rejected) starts with a backslash.
bool Refused(const InstrumentLink& link) {
    // Looks only at the last reply, so it must be called before the next SendCommand replaces that
    // text. After a time-out the reply is empty and this is false, which is why callers check
    // SendCommand first.
    return link.ReplyText().startsWith(u'\\');
}

QString Text(const InstrumentLink& link, QStringView key) {
    return link.GetServices().Text(u"FormGer", key);
}

// The LinkOperation destructor leaves the result lines standing so that they can be read after the
// operation; the next write therefore has to clear them itself.
void ClearResultLines(InstrumentLink& link) {
    for (QString& line : link.Display().Info)
        line.clear();
    link.NotifyChanged();
}

void ShowStatus(InstrumentLink& link, const QString& text) {
    link.Display().Status = text;
    link.NotifyChanged();
}

// Nothing here hides the bar again: the LinkOperation destructor does, so the steps can return
// early without cleaning up.
void StartProgress(InstrumentLink& link, int maximum) {
    InstrumentDisplay& display = link.Display();
    display.ProgressVisible = true;
    display.ProgressMaximum = maximum;
    display.ProgressValue = 0;
    link.NotifyChanged();
}

// Called before an item is sent, so the value is the number of the item in progress: with 3 items
// it already stands at 3 while the last one is going out.
void AdvanceProgress(InstrumentLink& link) {
    ++link.Display().ProgressValue;
    link.NotifyChanged();
}

bool Ask(InstrumentLink& link, QStringView key) {
    // A question must neither time out the exchange nor close the port.
    InstrumentLink::TickPause pause(link);
    return link.GetServices().prompter.AskYesNo(Text(link, key));
}

// After a send the dialog shows the instrument's new counts. A failure of
// this read is the identification's to report.
void RefreshCounts(InstrumentLink& link) {
    LinkOperation operation(link);
    IdentifyInstrument(link, false);
    // Called whatever the identification returned: if the link failed, CommFailed is still set on
    // exit, but no second message follows the identification's own.
    operation.Reported();
}

// The opening exchanges of a write: the first reply after opening may carry
// what the instrument had queued, so the name is asked twice.
bool Greet(InstrumentLink& link) {
    // The result can be ignored: a time-out leaves the link error set, and SendCommand refuses to
    // run while it is set, so the check on the second R001 catches this one too.
    link.SendCommand(u"R001");
    link.DrainInput();
    if (!link.SendCommand(u"R001"))
        return false;
    ApplyDeviceName(link.ReplyText(), link.State());
    ShowStatus(link, link.ReplyText());
    if (!link.SendCommand(u"R004"))
        return false;
    ShowStatus(link, link.ReplyText());
    return true;
}

// The format is asked of the instrument inside the operation: an earlier
// identification may have been of another instrument.
std::optional<bool> AskExtendedFormat(InstrumentLink& link) {
    // Three outcomes: true from family 3 on without asking, true or false by whether the W3071
    // reply is exactly "OK", and nullopt only when the exchange itself failed. Callers must not
    // treat nullopt as false, or a broken line would select a record layout.
    if (link.State().Family >= 3)
        return true;
    if (!link.SendCommand(u"W3071"))
        return std::nullopt;
    return link.ReplyText() == QStringLiteral("OK");
}

struct Installation {
    std::int64_t aid = 0;
    records::MeasurementCopies entry;
};

// Ids without an `Anlagen` row are skipped silently; the caller notices from the shorter list.
// Order and duplicates are kept. A missing customer does not drop the installation: the empty
// result is handed to CopyMasterData.
std::vector<Installation> LoadInstallations(db::Connection& database,
                                            const std::vector<std::int64_t>& ids) {
    db::Table anlagen(database, u"Anlagen");
    db::Table kunden(database, u"Kunden");
    std::vector<Installation> list;
    for (const std::int64_t aid : ids) {
        const std::optional<db::Record> installation =
            anlagen.Find(anlagen.ByIndex(u"AID"), {Value(aid)});
        if (!installation)
            continue;
        Installation item;
        item.aid = aid;
        records::CopyMasterData(kunden.Find(kunden.ByIndex(u"ID"), {installation->Get(u"KID")}),
                                *installation, item.entry);
        list.push_back(std::move(item));
    }
    return list;
}

WriteResult SendInstallationSteps(LinkOperation& operation, db::Connection& database,
                                  const std::vector<std::int64_t>& ids) {
    InstrumentLink& link = operation.Link();
    WriteResult result;
    if (!IdentifyInstrument(link, false)) {
        operation.Reported();
        return result;
    }
    // With no customers in the instrument the question is skipped. The answer is only remembered
    // here, and a "no" does not cancel the send: the records then go out without the clearing
    // command.
    const bool clearFirst = link.State().CustomerCount >= 1 && Ask(link, u"@MESSKUNDENLOESCHEN");
    std::vector<Installation> installations = LoadInstallations(database, ids);
    // Taken before unfit installations are removed, since the list shrinks below. With 5 ids and 4
    // rows found this is false, and the result stays incomplete even if all 4 are taken.
    bool everyoneFound = installations.size() == ids.size();

    // The result is not checked here: if the port is unusable, the first SendCommand in Greet sets
    // the link error again and the send ends there.
    link.OpenInstrumentPort();
    ShowStatus(link, Text(link, u"@KUNDENSENDEN"));
    link.ClearLinkError();
    if (!Greet(link) || !link.SendCommand(u"R301"))
        return result;
    // Must be evaluated before AskExtendedFormat, whose W3071 exchange can replace the R301 reply.
    // "01" in these two columns gives true, "00" gives false.
    const bool longNumbers = ParseIntLenient(Columns(link.ReplyText(), 21, 2)) >= 1;
    const std::optional<bool> extended = AskExtendedFormat(link);
    if (!extended)
        return result;
    link.State().ExtendedFormat = *extended;
    link.State().LongInstallationNumbers = longNumbers;
    const CustomerRecordFormat format = CustomerFormatFor(*extended, longNumbers);

    // The one-line layout keeps two digits: a larger number would land on
    // another installation's, so such installations stay on the PC.
    const auto unfit = std::erase_if(installations, [format](const Installation& item) {
        return !InstallationNumberFits(item.entry.ANr, format);
    });
    if (unfit > 0) {
        everyoneFound = false;
        InstrumentLink::TickPause pause(link);
        link.GetServices().prompter.ShowInfo(Text(link, u"@ACHTUNG2STELLIG") + u'\r' +
                                             Text(link, u"@VERARBEITENANPASSEN"));
    }

    // Sent only once the layout is known and unfit installations are out, so a failure in the
    // exchanges above leaves the instrument's customers untouched.
    if (clearFirst && !link.SendCommand(QStringLiteral("W301") + prefs::ClearMemoryGuard()))
        return result;

    StartProgress(link, static_cast<int>(installations.size()));
    for (const Installation& item : installations) {
        AdvanceProgress(link);
        for (const QString& record : BuildCustomerRecords(item.entry, format)) {
            if (!link.SendCommand(QStringLiteral("W303") + record))
                return result;
        }
        if (Refused(link)) {
            operation.Fail(Text(link, u"@SPEICHERFEHLER"));
            return result;
        }
        // Counts installations, not W303 records, of which one installation may need several. If
        // the third installation is refused, sent is 2 and complete stays false.
        ++result.sent;
    }
    link.Display().Info[0] =
        QString::number(result.sent) + u' ' + Text(link, u"@ANLAGENUEBERTRAGEN");
    result.complete = everyoneFound;
    return result;
}

WriteResult SendInspectorSteps(LinkOperation& operation, db::Connection& database,
                               const std::vector<std::int64_t>& rowIds) {
    InstrumentLink& link = operation.Link();
    WriteResult result;
    if (!IdentifyInstrument(link, false)) {
        operation.Reported();
        return result;
    }
    // Unlike the customer question, a "no" here ends the send, without an error message and with
    // nothing sent.
    if (link.State().InspectorCount > 0 && !Ask(link, u"@PRUEFERWERDENGELOESCHT"))
        return result;

    // The rows are read before the W911 below, so a database problem comes up while the instrument
    // still holds its old inspectors.
    db::Table pruefer(database, u"Pruefer");
    std::vector<InspectorRecord> inspectors;
    for (const std::int64_t id : rowIds) {
        const std::optional<db::Record> row = pruefer.Get(id);
        if (!row)
            continue;
        InspectorRecord inspector{row->Text(u"Nr"),  row->Text(u"Name"), row->Text(u"Strasse"),
                                  row->Text(u"PLZ"), row->Text(u"Ort"),  row->Text(u"Tel"),
                                  std::nullopt};
        // A NULL Pin leaves the field empty, which keeps "no PIN" apart from a stored 0.
        if (!row->Get(u"Pin").IsNull())
            inspector.pin = static_cast<int>(row->Int(u"Pin"));
        inspectors.push_back(std::move(inspector));
    }

    link.OpenInstrumentPort();
    StartProgress(link, static_cast<int>(inspectors.size()));
    link.ClearLinkError();
    if (!Greet(link) || !link.SendCommand(QStringLiteral("W911") + prefs::SelectiveClearGuard() +
                                          QStringLiteral("101"))) {
        return result;
    }
    for (const InspectorRecord& inspector : inspectors) {
        AdvanceProgress(link);
        if (!link.SendCommand(QStringLiteral("W306") + BuildInspectorRecord(inspector)))
            return result;
        if (Refused(link)) {
            operation.Fail(Text(link, u"@SPEICHERFEHLER"));
            return result;
        }
        ++result.sent;
    }
    link.Display().Info[0] =
        QString::number(result.sent) + u' ' + Text(link, u"@PRUEFERUEBERTRAGEN");
    // Reaching this line means every loaded inspector was taken, so only rows that were not found
    // can make the result incomplete: 3 ids with 2 rows give false.
    result.complete = inspectors.size() == rowIds.size();
    return result;
}

}  // namespace

namespace {

// A send runs as one operation; afterwards the instrument's new counts are
// read, unless the line failed (the user has been told once already).
WriteResult RunSend(InstrumentLink& link, const std::function<WriteResult(LinkOperation&)>& steps) {
    ClearResultLines(link);
    WriteResult result;
    bool linkFailed = false;
    {
        // The inner block ends this operation, closing the port and showing any failure, before
        // RefreshCounts starts its own, whose constructor clears the link error. A refused record
        // or a declined question is not a link error, so the counts are still read after those.
        LinkOperation operation(link);
        if (!operation.Usable())
            return result;
        result = steps(operation);
        linkFailed = link.LinkError();
    }
    if (!linkFailed)
        RefreshCounts(link);
    return result;
}

}  // namespace

WriteResult SendInstallations(InstrumentLink& link, db::Connection& mainDatabase,
                              const std::vector<std::int64_t>& installationIds) {
    return RunSend(link, [&](LinkOperation& operation) {
        return SendInstallationSteps(operation, mainDatabase, installationIds);
    });
}

WriteResult SendInspectors(InstrumentLink& link, db::Connection& mainDatabase,
                           const std::vector<std::int64_t>& inspectorRowIds) {
    return RunSend(link, [&](LinkOperation& operation) {
        return SendInspectorSteps(operation, mainDatabase, inspectorRowIds);
    });
}

bool ClearMeasurementMemory(InstrumentLink& link) {
    ClearResultLines(link);
    if (!Ask(link, u"@MESSDATENLOESCHEN"))
        return false;
    LinkOperation operation(link);
    if (!operation.Usable())
        return false;
    // Opening can fail silently when no instrument is found; setting the link error makes the
    // destructor show the communication error.
    if (!link.OpenInstrumentPort()) {
        link.SetLinkError();
        return false;
    }
    link.State().SerialNumber.clear();
    link.SendCommand(u"R001");
    link.DrainInput();
    // The command depends on the family; a port named without one learns it here.
    if (link.State().Family == 0 && link.SendCommand(u"R001"))
        ApplyDeviceName(link.ReplyText(), link.State());
    const std::optional<bool> extended = AskExtendedFormat(link);
    if (!extended)
        return false;
    const int family = link.State().Family;
    // Family 2 needs the "OK" reply to get W911; with any other reply it gets W301, as do lower
    // families whatever they reply. Either command's failure is caught by the LinkError check
    // below.
    if ((*extended && family == 2) || family >= 3) {
        link.SendCommand(QStringLiteral("W911") + prefs::SelectiveClearGuard() +
                         QStringLiteral("100"));
    } else {
        link.SendCommand(QStringLiteral("W301") + prefs::ClearMemoryGuard());
    }
    if (link.LinkError())
        return false;
    if (!IdentifyInstrument(link, false)) {
        operation.Reported();
        return false;
    }
    // Only the instrument's own count says the memory is empty: a refused
    // guard code or an instrument that clears only its customers would
    // otherwise be reported as done.
    const int left = link.State().MeasurementCount;
    if (left != 0) {
        operation.Fail(Text(link, u"@SPEICHERNICHTGELEERT").arg(left));
        return false;
    }
    link.Display().Info[0] = Text(link, u"@SPEICHERGELEERT");
    return true;
}

// Year 2024, March 7, 09:05:02 gives "W148240307090502". The year limits keep each field at two
// digits: 2100 would yield "100" and shift everything after it.
QString ClockCommand(const QDateTime& when) {
    const QDate date = when.date();
    const QTime time = when.time();
    if (!date.isValid() || !time.isValid() || date.year() < 2000 || date.year() > 2099)
        return {};
    return QStringLiteral("W148") + ZeroPad(date.year() - 2000, 2) + ZeroPad(date.month(), 2) +
           ZeroPad(date.day(), 2) + ZeroPad(time.hour(), 2) + ZeroPad(time.minute(), 2) +
           ZeroPad(time.second(), 2);
}

bool SetInstrumentClock(InstrumentLink& link, const QDateTime& now) {
    link.ResetDisplay();
    link.NotifyChanged();
    const QString command = ClockCommand(now);
    LinkOperation operation(link);
    if (!operation.Usable())
        return false;
    // Tested inside the operation so that Fail() has a scope to show the message, yet before the
    // port is opened.
    if (command.isEmpty()) {
        operation.Fail(Text(link, u"@UHRZEITUNGUELTIG"));
        return false;
    }
    if (!link.OpenInstrumentPort()) {
        link.SetLinkError();
        return false;
    }
    if (!link.SendCommand(command))
        return false;
    if (!IdentifyInstrument(link, false)) {
        operation.Reported();
        return false;
    }
    link.Display().Info[0] = Text(link, u"@UHRZEITGESETZT");
    return true;
}

}  // namespace quarin
