/*
 * Copies checklists between the PC's database and the instrument, one command and one answer at a
 * time. Both directions open the port under a LinkOperation, greet the instrument and then walk
 * one running line number: the titles take the first lines, the items of each list follow in list
 * order. The directory goes first because its item counts give those line numbers their meaning.
 * Sending reads the database before it touches the link; fetching writes the database only after
 * the last answer.
 */
#include "devcfg/checklist_transfer.h"

#include <algorithm>

#include "devcfg/checklist_store.h"
#include "devcfg/transfer_steps.h"
#include "link/checklist_record_layout.h"
#include "link/instrument_link.h"
#include "link/link_operation.h"

namespace quarin::devcfg {
namespace {

constexpr QStringView kWindow = u"Formchecklisten";

QString Text(const InstrumentLink& link, QStringView key) {
    return link.GetServices().Text(kWindow, key);
}

// The result of R001 is not looked at; pending input is drained after it so that R004 meets its
// own reply. R004 alone decides whether the greeting worked.
bool Greet(InstrumentLink& link) {
    link.SendCommand(u"R001");
    link.DrainInput();
    return link.SendCommand(u"R004");
}

// An exchange the instrument answered with its refusal mark ("\…").
bool Refused(const InstrumentLink& link) {
    return link.ReplyText().startsWith(u'\\');
}

}  // namespace

ChecklistTransfer SendChecklists(InstrumentLink& link, db::Connection& database) {
    ChecklistTransfer transfer;
    const std::vector<ChecklistEntry> stored = LoadChecklists(database);
    LinkOperation operation(link);
    if (!operation.Usable() || !OpenInstrumentPort(operation))
        return transfer;
    if (!Greet(link)) {
        ReportTimeout(operation, kWindow);
        return transfer;
    }

    // Stored lists beyond the instrument's limit are left out without a message. The same bound
    // keeps the indexes into `itemCounts` within the directory.
    const int lists = std::min(static_cast<int>(stored.size()), kInstrumentChecklists);
    ChecklistDirectory directory;
    directory.lists = lists;
    directory.totalLines = lists;
    for (int k = 0; k < lists; ++k) {
        const int count = std::min(
            static_cast<int>(stored[static_cast<std::size_t>(k)].items.size()), kMaxChecklistItems);
        directory.itemCounts[static_cast<std::size_t>(k)] = count;
        directory.totalLines += count;
    }

    std::vector<QString> commands{BuildChecklistDirectory(directory)};
    int line = 0;
    for (int k = 0; k < lists; ++k)
        commands.push_back(
            BuildChecklistLine(line++, {0, stored[static_cast<std::size_t>(k)].title, QString()}));
    for (int k = 0; k < lists; ++k) {
        const ChecklistEntry& list = stored[static_cast<std::size_t>(k)];
        // Bounded by the announced count, not by `items.size()`, so the lines sent match the
        // directory even when a list was cut to twenty.
        for (int i = 0; i < directory.itemCounts[static_cast<std::size_t>(k)]; ++i) {
            const ChecklistItemEntry& item = list.items[static_cast<std::size_t>(i)];
            commands.push_back(BuildChecklistLine(line++, {item.laenge, item.text1, item.text2}));
        }
    }

    // Nothing is taken back on a failure: the instrument has already received the directory and
    // the lines before the failing one.
    for (const QString& command : commands) {
        transfer.exchanged.push_back(command);
        if (!link.SendCommand(command)) {
            ReportTimeout(operation, kWindow);
            return transfer;
        }
        if (Refused(link)) {
            transfer.exchanged.push_back(link.ReplyText());
            operation.Fail(Text(link, u"@GERAETLEHNTAB").arg(link.ReplyText()));
            return transfer;
        }
    }
    transfer.done = true;
    return transfer;
}

ChecklistTransfer FetchChecklists(InstrumentLink& link, db::Connection& database) {
    ChecklistTransfer transfer;
    LinkOperation operation(link);
    if (!operation.Usable() || !OpenInstrumentPort(operation))
        return transfer;
    // Reports a timeout itself, so a caller only has to return. The reply must be parsed before
    // the next call, which brings a new one.
    const auto exchange = [&](const QString& command) {
        if (!link.SendCommand(command)) {
            ReportTimeout(operation, kWindow);
            return false;
        }
        transfer.exchanged.push_back(link.ReplyText());
        return true;
    };
    if (!Greet(link) || !exchange(QStringLiteral("R411")))
        return transfer;
    const ChecklistDirectory directory =
        ReadChecklistDirectory(records::RecordText(link.ReplyBytes()));
    // The directory has room for eight; a larger count cannot be told apart.
    const int lists = std::clamp(directory.lists, 0, kInstrumentChecklists);

    std::vector<ChecklistEntry> fetched;
    int line = 0;
    for (int k = 0; k < lists; ++k) {
        if (!exchange(ChecklistLineRequest(line++)))
            return transfer;
        ChecklistEntry list;
        list.sortnr = k + 1;
        list.title = ReadChecklistLine(records::RecordText(link.ReplyBytes())).text1;
        fetched.push_back(std::move(list));
    }
    for (int k = 0; k < lists; ++k) {
        // A negative count reads as an empty list. The upper end is left open here and cut below.
        const int count = std::max(0, directory.itemCounts[static_cast<std::size_t>(k)]);
        for (int i = 0; i < count; ++i) {
            // Items past the twentieth are read, so the line numbers of the
            // next list stay right, but not kept.
            if (!exchange(ChecklistLineRequest(line++)))
                return transfer;
            if (i >= kMaxChecklistItems)
                continue;
            const ChecklistLine item = ReadChecklistLine(records::RecordText(link.ReplyBytes()));
            // Only items at the tail are dropped, so `i + 1` numbers the kept ones 1, 2, 3 without
            // gaps. A type outside 0 and 1 goes to the nearer of the two: 3 becomes 1.
            fetched[static_cast<std::size_t>(k)].items.push_back(
                {i + 1, item.text1, item.text2, std::clamp(item.type, 0, 1)});
        }
    }
    // An instrument that reports no lists empties the store as well, since an empty `fetched`
    // replaces everything.
    ReplaceChecklists(database, fetched);
    transfer.done = true;
    return transfer;
}

}  // namespace quarin::devcfg
