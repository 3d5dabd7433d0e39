/*
 * Translates checklist replies into structs and structs into commands, without sending anything
 * itself. The readers address fields by column, while the builders append the same fields in the
 * same order, so a changed width has to be carried into the columns behind it.
 */
#include "link/checklist_record_layout.h"

#include "base/text_helpers.h"

namespace quarin {
namespace {

// field, column, width of the directory reply
constexpr int kListsColumn = 1, kListsWidth = 2;
constexpr int kTotalColumn = 3, kTotalWidth = 3;
// Count k starts at column 6 + 2k: the first fills columns 6 and 7, the eighth (k = 7) columns 20
// and 21.
constexpr int kCountsColumn = 6, kCountWidth = 2;
// field, column, width of a line reply
constexpr int kTypeColumn = 1, kTypeWidth = 3;
constexpr int kText1Column = 4;
// 4 + 28 = 32, so the second text ends at column 59.
constexpr int kText2Column = kText1Column + kChecklistTextWidth;

}  // namespace

ChecklistDirectory ReadChecklistDirectory(const records::RecordText& reply) {
    ChecklistDirectory d;
    d.lists = static_cast<int>(reply.Integer(kListsColumn, kListsWidth));
    d.totalLines = static_cast<int>(reply.Integer(kTotalColumn, kTotalWidth));
    for (int k = 0; k < kInstrumentChecklists; ++k) {
        d.itemCounts[static_cast<std::size_t>(k)] =
            static_cast<int>(reply.Integer(kCountsColumn + kCountWidth * k, kCountWidth));
    }
    return d;
}

QString BuildChecklistDirectory(const ChecklistDirectory& d) {
    QString command = QStringLiteral("W411") + BlankPad(d.lists, kListsWidth) +
                      BlankPad(d.totalLines, kTotalWidth);
    for (const int count : d.itemCounts)
        command += BlankPad(count, kCountWidth);
    return command;
}

QString ChecklistLineRequest(int line) {
    return QStringLiteral("R412") + BlankPad(line, 3);
}

ChecklistLine ReadChecklistLine(const records::RecordText& reply) {
    return {static_cast<int>(reply.Integer(kTypeColumn, kTypeWidth)),
            TrimBlanks(reply.Field(kText1Column, kChecklistTextWidth)),
            TrimBlanks(reply.Field(kText2Column, kChecklistTextWidth))};
}

// The command has the line number in front of the type, but the reply starts with the type. A
// caller that reads lines must remember which one it asked for.
QString BuildChecklistLine(int line, const ChecklistLine& content) {
    return QStringLiteral("W412") + BlankPad(line, 3) + BlankPad(content.type, kTypeWidth) +
           PadRight(content.text1, kChecklistTextWidth) +
           PadRight(content.text2, kChecklistTextWidth);
}

}  // namespace quarin
