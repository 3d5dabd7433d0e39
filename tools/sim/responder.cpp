/*
 * Interprets the command lines and loader frames sent to the simulated instrument and answers them
 * from its memory. A command line is matched against a table of codes, its argument is checked for
 * shape, and the entry's handler then reads or changes the memory, so a later read sees what an
 * earlier write stored. Two exchanges span several commands: an extended customer is gathered from
 * four parts in order, and a footer text waits until a second command stores it. Loader frames
 * bypass the table and get a single byte back.
 */
#include "responder.h"

#include <QTimeZone>
#include <algorithm>
#include <numeric>

#include "record_layouts.h"

namespace quarin::sim {
namespace {

// Pads but never cuts: 7 in width 5 gives "00007", while a number with more digits than the width
// makes the field longer.
QByteArray ZeroFilled(qint64 n, int width) {
    QByteArray text = QByteArray::number(n);
    if (text.size() < width)
        text.prepend(QByteArray(width - static_cast<int>(text.size()), '0'));
    return text;
}

// Empty text does not count as digits, so a missing number is refused and not read as 0.
bool AllDigits(const QByteArray& text) {
    return !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A number right-aligned in its field: blanks, then at least one digit.
std::optional<int> RightAlignedNumber(const QByteArray& field) {
    // Trimming removes white space at both ends, so the checks that follow must restore
    // strictness: "7  " fails because the field does not end with its digits, and a tab in front
    // fails in the loop. "  7" and "007" both give 7; an all-blank field gives nothing.
    const QByteArray digits = field.trimmed();
    if (!AllDigits(digits) || !field.endsWith(digits))
        return std::nullopt;
    for (qsizetype i = 0; i < field.size() - digits.size(); ++i) {
        if (field[i] != ' ')
            return std::nullopt;
    }
    return digits.toInt();
}

// WriteCustomer compares this sum with the data received; part 1 comes to 121 bytes in both
// layouts.
int PartWidth(const std::vector<LayoutField>& part) {
    return std::accumulate(part.begin(), part.end(), 0,
                           [](int sum, const LayoutField& f) { return sum + f.width; });
}

// The sum of 16 bytes of customer number, 2 installation digits and 24 bytes of name, as
// ComposeCustomer builds them; a change there must be made here too.
constexpr int kOlderCustomerWidth = 42;
// The 108 bytes of the inspector table plus the 4-byte pin.
constexpr int kInspectorDataWidth = 112;
constexpr int kChecklistTextWidth = 28;
constexpr char kAck = 0x06;
constexpr char kNak = 0x15;

Reply Text(const QByteArray& text) {
    return Reply{text, false, std::nullopt};
}
Reply Error(const char* code) {
    return Text(QByteArray(code));
}

}  // namespace

// Limits a command to one customer format. Answer drops entries of the other format before it
// compares lengths, so the same bytes can mean different commands on different instruments.
enum class Mode { Any, ExtendedOnly, OlderOnly };

// One row of the command table. The handlers are captureless lambdas held as plain function
// pointers and get the responder as a parameter, which lets a single static table serve all
// instances.
struct Responder::Entry {
    const char* code;
    Arg arg;
    // The exact argument length for Digits and RightAligned; the other shapes ignore it.
    int width;
    Mode mode;
    Reply (*handler)(Responder&, const QByteArray& arg, int number);
};

Responder::Responder(InstrumentMemory& memory, std::function<qint64()> nowMs, int recordLimit)
    : mem_(memory), nowMs_(std::move(nowMs)), recordLimit_(recordLimit) {}

Reply Responder::Answer(const QByteArray& command) {
    // The command catalogue: code, argument shape, and what the instrument does.
    static const Entry kCommands[] = {
        {"R001", Arg::None, 0, Mode::Any,
         [](Responder& r, const QByteArray&, int) { return Text(r.mem_.name); }},
        {"R002", Arg::None, 0, Mode::Any,
         [](Responder& r, const QByteArray&, int) { return Text(r.mem_.firmware); }},
        {"R003", Arg::None, 0, Mode::Any,
         [](Responder& r, const QByteArray&, int) { return Text(r.mem_.hardware); }},
        {"R004", Arg::None, 0, Mode::Any,
         [](Responder& r, const QByteArray&, int) { return Text(r.mem_.serial); }},
        {"R148", Arg::None, 0, Mode::Any,
         [](Responder& r, const QByteArray&, int) { return Text(r.ClockDigits()); }},
        {"W148", Arg::Digits, 12, Mode::Any,
         [](Responder& r, const QByteArray& a, int) { return r.SetClock(a); }},
        {"R301", Arg::None, 0, Mode::Any,
         [](Responder& r, const QByteArray&, int) { return Text(r.Header()); }},
        {"R302", Arg::Digits, 5, Mode::Any,
         [](Responder& r, const QByteArray&, int n) {
             // Measurements are numbered from 0, so with three stored the last valid argument is
             // 00002. No lower bound is needed because a Digits argument cannot be negative.
             if (n >= static_cast<int>(r.mem_.measurements.size()))
                 return Error(kErrNoSuchEntry);
             return Text(r.mem_.measurements[static_cast<std::size_t>(n)].record);
         }},
        {"R303", Arg::Digits, 5, Mode::OlderOnly,
         [](Responder& r, const QByteArray&, int n) { return r.ReadCustomer(0, n); }},
        {"R3031", Arg::Digits, 4, Mode::ExtendedOnly,
         [](Responder& r, const QByteArray&, int n) { return r.ReadCustomer(1, n); }},
        {"R3032", Arg::Digits, 4, Mode::ExtendedOnly,
         [](Responder& r, const QByteArray&, int n) { return r.ReadCustomer(2, n); }},
        {"R3033", Arg::Digits, 4, Mode::ExtendedOnly,
         [](Responder& r, const QByteArray&, int n) { return r.ReadCustomer(3, n); }},
        {"R3034", Arg::Digits, 4, Mode::ExtendedOnly,
         [](Responder& r, const QByteArray&, int n) { return r.ReadCustomer(4, n); }},
        {"R305", Arg::RightAligned, 5, Mode::Any,
         [](Responder& r, const QByteArray&, int n) {
             // A block number is searched across all measurements, not within a chosen one; if two
             // hold the same number, the first in storage order answers.
             for (const StoredMeasurement& m : r.mem_.measurements) {
                 const auto it = m.blocks.find(n);
                 if (it != m.blocks.end())
                     return Text(it->second);
             }
             return Error(kErrNoSuchEntry);
         }},
        {"R306", Arg::Decimal, 0, Mode::Any,
         [](Responder& r, const QByteArray&, int n) {
             if (n < 0 || n >= static_cast<int>(r.mem_.inspectors.size()))
                 return Error(kErrNoSuchEntry);
             return Text(r.mem_.inspectors[static_cast<std::size_t>(n)]);
         }},
        {"W303", Arg::Text, 0, Mode::Any,
         [](Responder& r, const QByteArray& a, int) { return r.WriteCustomer(a); }},
        {"W306", Arg::Text, 0, Mode::Any,
         [](Responder& r, const QByteArray& a, int) { return r.WriteInspector(a); }},
        {"W301", Arg::Text, 0, Mode::Any,
         [](Responder& r, const QByteArray& a, int) { return r.ClearGuarded(a, false); }},
        {"W911", Arg::Text, 0, Mode::Any,
         [](Responder& r, const QByteArray& a, int) { return r.ClearGuarded(a, true); }},
        {"W3071", Arg::None, 0, Mode::Any,
         [](Responder& r, const QByteArray&, int) {
             // The command changes nothing in memory; its reply only shows whether the extended
             // format is in use.
             return r.mem_.UsesExtendedFormat() ? Text(kOk) : Error(kErrUnknownCommand);
         }},
        {"W3051", Arg::None, 0, Mode::Any,
         [](Responder&, const QByteArray&, int) { return Text(kOk); }},
        {"W9521", Arg::None, 0, Mode::Any,
         [](Responder& r, const QByteArray&, int) {
             // Only the extended RQ110 can raise its speed; it goes quiet while it switches.
             if (r.mem_.family != 2 || !r.mem_.extended)
                 return Error(kErrUnknownCommand);
             // The empty text is not a reply line: the flag marks the silence, and the new speed
             // is handed to the caller, since the responder has no access to the line itself.
             return Reply{QByteArray(), true, 115200};
         }},
        {"R402", Arg::None, 0, Mode::Any,
         [](Responder& r, const QByteArray&, int) {
             // A header held in memory takes precedence over the live count; without one, 12 fuels
             // are reported as "12;".
             if (r.mem_.fuelHeader)
                 return Text(*r.mem_.fuelHeader);
             return Text(QByteArray::number(static_cast<qint64>(r.mem_.fuels.size())) + ';');
         }},
        {"R401", Arg::Digits, 2, Mode::Any,
         [](Responder& r, const QByteArray&, int n) {
             // Fuels are numbered from 1, unlike measurements and inspectors, so 01 reads element
             // 0 and 00 is refused.
             if (n < 1 || n > static_cast<int>(r.mem_.fuels.size()))
                 return Error(kErrNoSuchEntry);
             return Text(r.mem_.fuels[static_cast<std::size_t>(n - 1)]);
         }},
        {"R411", Arg::None, 0, Mode::Any,
         [](Responder& r, const QByteArray&, int) {
             // The reply has the shape that WriteChecklistDirectory takes: two characters for the
             // number of lists, three for the total and two for each item count.
             const ChecklistStore& s = r.mem_.checklists;
             QByteArray dir = RightAlign(QByteArray::number(s.listCount), 2) +
                              RightAlign(QByteArray::number(s.totalLines), 3);
             for (const int count : s.itemCounts)
                 dir += RightAlign(QByteArray::number(count), 2);
             return Text(dir);
         }},
        {"R412", Arg::RightAligned, 3, Mode::Any,
         [](Responder& r, const QByteArray&, int n) {
             const ChecklistStore& s = r.mem_.checklists;
             if (n >= static_cast<int>(s.lines.size()))
                 return Error(kErrNoSuchEntry);
             const ChecklistLine& line = s.lines[static_cast<std::size_t>(n)];
             // Gives the line back as W412 takes it, less the line number: a three-character
             // answer type, then both texts.
             return Text(RightAlign(QByteArray::number(line.answerType), 3) + line.text1 +
                         line.text2);
         }},
        {"W411", Arg::Text, 0, Mode::Any,
         [](Responder& r, const QByteArray& a, int) { return r.WriteChecklistDirectory(a); }},
        {"W412", Arg::Text, 0, Mode::Any,
         [](Responder& r, const QByteArray& a, int) { return r.WriteChecklistLine(a); }},
        {"R134", Arg::Digits, 2, Mode::Any,
         [](Responder& r, const QByteArray&, int n) {
             if (n >= r.mem_.FooterCapacity())
                 return Error(kErrNoSuchEntry);
             return Text(r.mem_.footer[static_cast<std::size_t>(n)]);
         }},
        {"W134", Arg::Text, 0, Mode::Any,
         [](Responder& r, const QByteArray& a, int) {
             // The text is only held here, and no footer line changes until W135 names one. A
             // second W134 replaces the held text. An empty text is also held, which differs from
             // having none pending.
             if (a.size() > 24)
                 return Error(kErrBadArgument);
             r.pendingFooter_ = a;
             return Text(kOk);
         }},
        {"W135", Arg::Text, 0, Mode::Any,
         [](Responder& r, const QByteArray& a, int) { return r.StoreFooterLine(a); }},
    };

    // Asked afresh for each command, so a change of format in the memory takes effect at once.
    const bool extended = mem_.UsesExtendedFormat();
    const Entry* best = nullptr;
    for (const Entry& e : kCommands) {
        if (e.mode == Mode::ExtendedOnly && !extended)
            continue;
        if (e.mode == Mode::OlderOnly && extended)
            continue;
        // On an extended instrument "R30310000" is R3031 with argument 0000; on an older one the
        // same bytes are R303 with argument 10000.
        if (!command.startsWith(e.code))
            continue;
        // The longest matching code wins, so the order of the table does not matter and a code may
        // extend another.
        if (best == nullptr || qstrlen(e.code) > qstrlen(best->code))
            best = &e;
    }
    if (best == nullptr)
        return Error(kErrUnknownCommand);
    const QByteArray arg = command.mid(static_cast<qsizetype>(qstrlen(best->code)));
    // Stays 0 for the None and Text shapes, whose handlers do not use it.
    int number = 0;
    switch (best->arg) {
        case Arg::None:
            if (!arg.isEmpty())
                return Error(kErrBadArgument);
            break;
        case Arg::Digits:
            // W148 has twelve digits, which can exceed an int; its handler therefore works from
            // the text and ignores the number.
            if (arg.size() != best->width || !AllDigits(arg))
                return Error(kErrBadArgument);
            number = arg.toInt();
            break;
        case Arg::RightAligned: {
            const std::optional<int> n =
                arg.size() == best->width ? RightAlignedNumber(arg) : std::nullopt;
            if (!n)
                return Error(kErrBadArgument);
            number = *n;
            break;
        }
        case Arg::Decimal:
            // Nine digits at most keep the value within a 32-bit int, so the conversion cannot
            // overflow.
            if (!AllDigits(arg) || arg.size() > 9)
                return Error(kErrBadArgument);
            number = arg.toInt();
            break;
        // Nothing is checked for this shape; each handler must test length and content before it
        // uses the argument.
        case Arg::Text:
            break;
    }
    return best->handler(*this, arg, number);
}

QByteArray Responder::ClockDigits() const {
    const InstrumentClock& c = mem_.clock;
    // The clock keeps no ticking state: the time is the value last set plus the milliseconds since
    // then. A frozen clock adds nothing and repeats the set time.
    const qint64 runMs = c.frozen ? 0 : nowMs_() - c.setAtMs;
    const QDateTime now = c.setTo.addMSecs(runMs);
    return now.toString(QStringLiteral("yyMMddHHmmss")).toLatin1();
}

Reply Responder::SetClock(const QByteArray& digits) {
    // Relies on Answer having let through exactly twelve digits. "240229073005" gives 29 February
    // 2024, 07:30:05; "230229073005" is refused because 2023 has no such day.
    auto two = [&](int pos) { return digits.mid(pos, 2).toInt(); };
    const QDate date(2000 + two(0), two(2), two(4));
    const QTime time(two(6), two(8), two(10));
    if (!date.isValid() || !time.isValid())
        return Error(kErrBadArgument);
    // Time and reference point must be set together, since ClockDigits adds the time elapsed since
    // the second to the first. UTC keeps the sum free of daylight-saving jumps.
    mem_.clock.setTo = QDateTime(date, time, Qt::UTC);
    mem_.clock.setAtMs = nowMs_();
    return Text(kOk);
}

// Four counts of five digits and a two-digit flag make 22 characters. With 3 measurements, 12
// customers, a further count of 0, 2 inspectors and long installation numbers the header is
// "0000300012000000000201".
QByteArray Responder::Header() const {
    return ZeroFilled(static_cast<qint64>(mem_.measurements.size()), 5) +
           ZeroFilled(static_cast<qint64>(mem_.customers.size()), 5) +
           ZeroFilled(mem_.furtherCount, 5) +
           ZeroFilled(static_cast<qint64>(mem_.inspectors.size()), 5) +
           ZeroFilled(mem_.longInstallationNumbers ? 1 : 0, 2);
}

// Part 0 asks for the single line of the older format and 1 to 4 for the parts of the extended
// one. A stored customer must hold the parts its format needs, because at() throws for a missing
// one.
Reply Responder::ReadCustomer(int part, int index) const {
    if (index >= static_cast<int>(mem_.customers.size()))
        return Error(kErrNoSuchEntry);
    const StoredCustomer& c = mem_.customers[static_cast<std::size_t>(index)];
    if (part == 0)
        return Text(c.parts.at(0));
    // The reply carries the customer's number (from 1) and a backslash in
    // front of the stored part.
    const int prefix = mem_.CustomerPrefixWidth();
    // The prefix width includes the backslash: with a width of 5, index 11 is sent as "0012\"
    // before the data.
    return Text(ZeroFilled(index + 1, prefix - 1) + '\\' +
                c.parts.at(static_cast<std::size_t>(part - 1)));
}

// Counts accepted writes, not records held, so clearing the memory does not lower the count. A
// limit of 0 is full from the start.
bool Responder::MemoryFull() const {
    return recordLimit_ >= 0 && recordsWritten_ >= recordLimit_;
}

Reply Responder::WriteCustomer(const QByteArray& record) {
    if (!mem_.UsesExtendedFormat()) {
        if (MemoryFull())
            return Error(kErrMemoryFull);
        if (record.size() != kOlderCustomerWidth)
            return Error(kErrBadArgument);
        // An older customer is complete in one line and is stored as its only part, which
        // ReadCustomer fetches as part 0.
        mem_.customers.push_back(StoredCustomer{{record}});
        ++recordsWritten_;
        return Text(kOk);
    }
    // Each part arrives as "<part>  0\" and the part's fixed-width fields.
    if (record.size() < 5 || record[0] < '1' || record[0] > '4' || record.mid(1, 4) != "  0\\") {
        // A malformed prefix is refused without touching the parts gathered so far, unlike a wrong
        // order or length below.
        return Error(kErrBadArgument);
    }
    const int part = record[0] - '0';
    if (part == 1) {
        // Part 1 always starts afresh, dropping a customer left unfinished. Fullness is tested
        // only here, so a customer once begun is not cut off halfway by the limit.
        partialCustomer_.clear();
        nextCustomerPart_ = 1;
        if (MemoryFull())
            return Error(kErrMemoryFull);
    }
    // Part 3 straight after part 1, or a part sent twice, discards the whole customer; the client
    // must begin again with part 1.
    if (part != nextCustomerPart_) {
        partialCustomer_.clear();
        nextCustomerPart_ = 1;
        return Error(kErrBadArgument);
    }
    const auto& layout = CustomerLayout(mem_.longInstallationNumbers);
    const QByteArray data = record.mid(5);
    // The length must match exactly: part 2 needs 106 bytes with long installation numbers and 123
    // without.
    if (data.size() != PartWidth(layout[static_cast<std::size_t>(part - 1)])) {
        partialCustomer_.clear();
        nextCustomerPart_ = 1;
        return Error(kErrBadArgument);
    }
    partialCustomer_.push_back(data);
    if (part < 4) {
        ++nextCustomerPart_;
        return Text(kOk);
    }
    // The customer reaches the memory only once all four parts are in, so counts and reads never
    // show a partial one. The four parts count as one record.
    mem_.customers.push_back(StoredCustomer{partialCustomer_});
    partialCustomer_.clear();
    nextCustomerPart_ = 1;
    ++recordsWritten_;
    return Text(kOk);
}

Reply Responder::WriteInspector(const QByteArray& record) {
    if (MemoryFull())
        return Error(kErrMemoryFull);
    // The prefix is three blanks, a 0 and the backslash, making 117 bytes in all. It is cut off
    // before storing, so R306 returns the bare 112 bytes.
    if (record.size() != 5 + kInspectorDataWidth || !record.startsWith("   0\\")) {
        return Error(kErrBadArgument);
    }
    mem_.inspectors.push_back(record.mid(5));
    ++recordsWritten_;
    return Text(kOk);
}

Reply Responder::ClearGuarded(const QByteArray& arg, bool selection) {
    // Six digits of guard, followed for the selective clear by three digits that say what to
    // clear.
    const int expected = selection ? 9 : 6;
    if (arg.size() != expected || !AllDigits(arg))
        return Error(kErrBadArgument);
    const QByteArray& guard = selection ? mem_.guardW911 : mem_.guardW301;
    if (arg.left(6) != guard)
        return Error(kErrGuardRejected);
    if (!selection) {
        // The whole customer memory; on the older instruments this is the one
        // clear command, and the measurements (which refer to the customers)
        // go with it.
        mem_.customers.clear();
        // A customer still being received is dropped as well, so the next one has to start with
        // part 1.
        partialCustomer_.clear();
        nextCustomerPart_ = 1;
        if (!mem_.UsesExtendedFormat())
            mem_.measurements.clear();
        return Text(kOk);
    }
    // 100 clears the measurements and 101 the inspectors; any other selection is refused even with
    // the right guard.
    const QByteArray what = arg.mid(6);
    if (what == "100") {
        mem_.measurements.clear();
    } else if (what == "101") {
        mem_.inspectors.clear();
    } else {
        return Error(kErrBadArgument);
    }
    return Text(kOk);
}

Reply Responder::WriteChecklistDirectory(const QByteArray& arg) {
    // Every field is fixed in width, 21 bytes in all. Nothing is stored until all checks have
    // passed, so a refused directory leaves the previous one intact.
    if (arg.size() != 2 + 3 + 8 * 2)
        return Error(kErrBadArgument);
    const std::optional<int> lists = RightAlignedNumber(arg.left(2));
    const std::optional<int> total = RightAlignedNumber(arg.mid(2, 3));
    if (!lists || !total || *lists > 8)
        return Error(kErrBadArgument);
    std::array<int, 8> counts{};
    int sum = 0;
    for (int k = 0; k < 8; ++k) {
        const std::optional<int> n = RightAlignedNumber(arg.mid(5 + 2 * k, 2));
        // All eight counts must be present as numbers, and those beyond the last list must be 0,
        // not blank.
        if (!n || (k >= *lists && *n != 0))
            return Error(kErrBadArgument);
        counts[static_cast<std::size_t>(k)] = *n;
        sum += *n;
    }
    // The directory must account for every line: one title per list and its items.
    if (*total != *lists + sum)
        return Error(kErrBadArgument);
    ChecklistStore& s = mem_.checklists;
    s.listCount = *lists;
    s.totalLines = *total;
    s.itemCounts = counts;
    const QByteArray blank(kChecklistTextWidth, ' ');
    // A new directory discards all earlier lines and sizes the store to the total, so it has to be
    // sent before the lines it describes.
    s.lines.assign(static_cast<std::size_t>(*total), ChecklistLine{0, blank, blank});
    return Text(kOk);
}

Reply Responder::WriteChecklistLine(const QByteArray& arg) {
    if (arg.size() != 3 + 3 + 2 * kChecklistTextWidth)
        return Error(kErrBadArgument);
    const std::optional<int> line = RightAlignedNumber(arg.left(3));
    const std::optional<int> type = RightAlignedNumber(arg.mid(3, 3));
    if (!line || !type)
        return Error(kErrBadArgument);
    ChecklistStore& s = mem_.checklists;
    // Lines count from 0 through all lists, titles included, and a write can only fill a line that
    // the directory made room for.
    if (*line >= static_cast<int>(s.lines.size()))
        return Error(kErrNoSuchEntry);
    s.lines[static_cast<std::size_t>(*line)] =
        ChecklistLine{*type, arg.mid(6, kChecklistTextWidth), arg.mid(6 + kChecklistTextWidth)};
    return Text(kOk);
}

Reply Responder::StoreFooterLine(const QByteArray& arg) {
    // Two characters of line number, then five confirmation digits.
    if (arg.size() != 7 || !AllDigits(arg.mid(2)))
        return Error(kErrBadArgument);
    const std::optional<int> line = RightAlignedNumber(arg.left(2));
    if (!line)
        return Error(kErrBadArgument);
    if (arg.mid(2) != mem_.confirmW135)
        return Error(kErrGuardRejected);
    // The confirmation is tested first, so a wrong one is reported as such even when no text is
    // pending. None of the refusals discards a held text, so the command can be repeated.
    if (*line >= mem_.FooterCapacity() || !pendingFooter_)
        return Error(kErrBadArgument);
    mem_.footer[static_cast<std::size_t>(*line)] = *pendingFooter_;
    // The text is used up by storing it; another footer line needs its own W134 first.
    pendingFooter_.reset();
    return Text(kOk);
}

char Responder::AnswerFrame(const QByteArray& frame) {
    constexpr int kFrameSize = 4 + 512 + 1;
    // Length is tested first, which keeps the indexing within the frame: two bytes of start and
    // type, two of block number, 512 of data and the end byte make 517.
    if (frame.size() != kFrameSize || frame[0] != 0x02 || frame[1] != 0x07 ||
        frame[kFrameSize - 1] != 0x03) {
        return kNak;
    }
    // The casts stop a byte from 0x80 up being sign-extended where char is signed: 0x01 0x80 gives
    // block 384.
    const int block =
        (static_cast<unsigned char>(frame[2]) << 8) | static_cast<unsigned char>(frame[3]);
    // A block sent again replaces the earlier data, so a repeated frame does no harm.
    mem_.flash[block] = frame.mid(4, 512);
    return kAck;
}

}  // namespace quarin::sim
