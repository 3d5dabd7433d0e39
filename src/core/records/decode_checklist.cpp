#include "base/text_helpers.h"
#include "records/decoders.h"

// Checklist answers: the record names one of the checklists the session read
// from the instrument and holds one five-column answer per item. A yes/no
// item answers in the first column; a free-entry item (any other answer type)
// uses all five.
namespace quarin::records {
namespace {

constexpr int kAnswerWidth = 5;
constexpr int kMaxAnswer = 10;
constexpr int kMaxLabel = 62;

QString Answer(const RecordText& r, int position, const ChecklistItem& item, const ValueWriter& w) {
    if (item.number != 0) {
        const QString field = r.Field(position, kAnswerWidth);
        if (field.isEmpty() || field.front() == u' ')
            return QStringLiteral("---");
        return TrimBlanks(field);
    }
    const QString mark = r.Char(position);
    if (mark == u"1")
        return w.Translate(u"@JA").left(kMaxAnswer);
    if (mark == u"0")
        return w.Translate(u"@NEIN").left(kMaxAnswer);
    return QStringLiteral("---");
}

}  // namespace

DecodeResult DecodeChecklist(const DecodeInput& input, DecodeContext& context) {
    const RecordText& r = input.body;
    const std::int64_t k = r.Integer(14, 3);
    const std::vector<Checklist>& lists = context.session.checklists;
    // An answer to a checklist the session did not read keeps nothing, not
    // even a name: its items are unknown.
    if (k < 0 || k >= static_cast<std::int64_t>(lists.size()))
        return DecodeResult::Complete;
    const Checklist& list = lists[static_cast<std::size_t>(k)];
    ValueWriter& w = context.writer;
    w.Measurement().row.Bezeichnung = w.Translate(u"@CHECKLISTE") + u' ' + list.name;
    if (r.Integer(3, 1) != 1)
        return DecodeResult::Complete;
    int nr = 0;
    for (const ChecklistItem& item : list.items) {
        ++nr;
        const QString label = (item.text1 + QStringLiteral(", ") + item.text2).left(kMaxLabel);
        w.AddText(nr, label, true, u"", Answer(r, 12 + kAnswerWidth * nr, item, w));
    }
    return DecodeResult::Complete;
}

}  // namespace quarin::records
