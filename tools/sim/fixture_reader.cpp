/*
 * Parses a text fixture of sections with key = value lines into the memory of a simulated
 * instrument. ReadFixture goes through the lines once and remembers the current section;
 * instrument, flash and measurement keys go straight into InstrumentMemory, while customers,
 * inspectors and checklists wait in Pending structs and are composed after the last line. That
 * delay matters because the customer format depends on instrument settings that may stand further
 * down. Helpers report through the shared Reader, and the first error ends the parsing and is
 * returned in place of the memory.
 */
#include "fixture_reader.h"

#include <QFile>
#include <QRegularExpression>
#include <QTimeZone>
#include <functional>

#include "family_table.h"
#include "record_layouts.h"
#include "sim_codec.h"

namespace quarin::sim {
namespace {

// None holds until the first section header; a key found in that state is an error.
enum class Section { None, Instrument, Customer, Inspector, Checklist, Measurement, Flash };

// Named fields and raw parts are kept side by side because the record format is not known yet.
// When the record is composed, a raw part that fits the format replaces the composed one.
struct PendingCustomer {
    FieldValues fields;
    std::map<int, QByteArray> rawParts;  // part number 1..4, or 0 for the one-line record
};

// A raw record, if given, is used instead of the fields, not merged with them.
struct PendingInspector {
    FieldValues fields;
    std::optional<QByteArray> raw;
};

// Kept per list, as the store needs the titles of all lists before the first item.
struct PendingChecklist {
    QByteArray title;
    std::vector<ChecklistLine> items;
};

// The current position and the first error, passed to each helper so that messages can name the
// line without handing it around.
struct Reader {
    QString path;
    int lineNo = 0;
    std::optional<FixtureError> error;

    // The constant false lets a parser fail in one statement, "return reader.Fail(...)". Only the
    // first error is kept, so a later call cannot hide the cause.
    bool Fail(const QString& what) {
        if (!error)
            error = FixtureError{QStringLiteral("%1:%2: %3").arg(path).arg(lineNo).arg(what)};
        return false;
    }
};

// Demands exactly width ASCII digits: with width 6 "001234" passes, while "1234", "+01234" and a
// value with blanks fail.
bool IsDigits(const QByteArray& text, int width) {
    if (text.size() != width)
        return false;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// A value is the text after "=", trimmed; between bars it is taken verbatim
// (so leading and trailing blanks of fixed-column records survive editors);
// "hex:" gives the bytes as hex pairs.
std::optional<QByteArray> ParseValue(const QString& raw, Reader& reader) {
    // Trims only outside the bars, so "  | ab |" gives " ab ".
    const QString text = raw.trimmed();
    if (text.startsWith(QLatin1Char('|'))) {
        // A lone "|" both starts and ends with a bar, hence the length test; "||" is a valid empty
        // value.
        if (text.size() < 2 || !text.endsWith(QLatin1Char('|'))) {
            reader.Fail(QStringLiteral("a value that starts with | must end with |"));
            return std::nullopt;
        }
        const std::optional<QByteArray> bytes = ToInstrumentBytes(text.mid(1, text.size() - 2));
        if (!bytes)
            reader.Fail(QStringLiteral("text has a character outside Windows-1252"));
        return bytes;
    }
    if (text.startsWith(QLatin1String("hex:"))) {
        QString digits = text.mid(4);
        // Blanks between the pairs are allowed: "hex:01 FF" gives the two bytes 0x01 and 0xFF.
        // Nothing after "hex:" gives an empty value.
        digits.remove(QRegularExpression(QStringLiteral("\\s")));
        const QByteArray hex = digits.toLatin1();
        static const QRegularExpression kHexOnly(QStringLiteral("^([0-9A-Fa-f]{2})*$"));
        // QByteArray::fromHex skips characters that are not hex digits, so a typing error has to
        // be caught before it.
        if (!kHexOnly.match(digits).hasMatch()) {
            reader.Fail(QStringLiteral("hex value needs pairs of hex digits"));
            return std::nullopt;
        }
        return QByteArray::fromHex(hex);
    }
    const std::optional<QByteArray> bytes = ToInstrumentBytes(text);
    if (!bytes)
        reader.Fail(QStringLiteral("text has a character outside Windows-1252"));
    return bytes;
}

// Neither word list matching gives an empty result; the caller words the error, since it knows the
// key.
std::optional<bool> ParseYesNo(const QByteArray& v) {
    const QByteArray t = v.trimmed().toLower();
    if (t == "yes" || t == "1" || t == "true")
        return true;
    if (t == "no" || t == "0" || t == "false")
        return false;
    return std::nullopt;
}

std::optional<int> ParseNumber(const QByteArray& v) {
    bool ok = false;
    const int n = v.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

// Stores one key of the [instrument] section and returns false once reader holds the error. The
// two flags and the footer count belong to ReadFixture because they must last from line to line. A
// repeated key overwrites the earlier value, except that footer and fuel lines add up.
bool ApplyInstrumentKey(const QString& key, const QByteArray& value, InstrumentMemory& mem,
                        bool& familySeen, bool& baudSeen, int& footerCount, Reader& reader) {
    if (key == u"family") {
        const std::optional<FamilyRow> row = FindFamily(QString::fromLatin1(value));
        if (!row)
            return reader.Fail(
                QStringLiteral("unknown family '%1'").arg(QString::fromLatin1(value)));
        mem.family = row->family;
        // An explicit baud wins in either order: "family = 2" sets 9600 only if no baud line came
        // before it, and a later baud line overwrites the 9600.
        if (!baudSeen)
            mem.baseBaud = row->baud;
        familySeen = true;
        return true;
    }
    if (key == u"name") {
        mem.name = value;
        return true;
    }
    if (key == u"serial") {
        mem.serial = value;
        return true;
    }
    if (key == u"firmware") {
        mem.firmware = value;
        return true;
    }
    if (key == u"hardware") {
        mem.hardware = value;
        return true;
    }
    if (key == u"clock") {
        const QDateTime t = QDateTime::fromString(QString::fromLatin1(value.trimmed()),
                                                  QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!t.isValid())
            return reader.Fail(QStringLiteral("clock needs yyyy-MM-dd HH:mm:ss"));
        // The date and time are relabelled as UTC rather than converted, so a fixture gives the
        // same clock in whatever time zone the machine runs.
        mem.clock.setTo = QDateTime(t.date(), t.time(), Qt::UTC);
        return true;
    }
    if (key == u"extended" || key == u"long-installation-numbers") {
        const std::optional<bool> b = ParseYesNo(value);
        if (!b)
            return reader.Fail(QStringLiteral("%1 needs yes or no").arg(key));
        (key == u"extended" ? mem.extended : mem.longInstallationNumbers) = *b;
        return true;
    }
    if (key == u"further-count" || key == u"baud") {
        const std::optional<int> n = ParseNumber(value);
        // Zero is accepted for both keys.
        if (!n || *n < 0)
            return reader.Fail(QStringLiteral("%1 needs a number").arg(key));
        if (key == u"baud") {
            mem.baseBaud = *n;
            baudSeen = true;
        } else {
            mem.furtherCount = *n;
        }
        return true;
    }
    if (key == u"guard-w301" || key == u"guard-w911") {
        // The value stays text, so leading zeros survive.
        if (!IsDigits(value, 6))
            return reader.Fail(QStringLiteral("%1 needs six digits").arg(key));
        (key == u"guard-w301" ? mem.guardW301 : mem.guardW911) = value;
        return true;
    }
    if (key == u"confirm-w135") {
        if (!IsDigits(value, 5))
            return reader.Fail(QStringLiteral("confirm-w135 needs five digits"));
        mem.confirmW135 = value;
        return true;
    }
    if (key == u"footer") {
        // Tested before the count is used as an index, which keeps the written slots within 0 to
        // 9.
        if (footerCount >= 10)
            return reader.Fail(QStringLiteral("at most 10 footer lines"));
        // Blanks kept between bars count towards the 24.
        if (value.size() > 24)
            return reader.Fail(QStringLiteral("a footer line holds 24 characters"));
        mem.footer[static_cast<std::size_t>(footerCount++)] = value;
        return true;
    }
    if (key == u"fuel") {
        mem.fuels.push_back(value);
        return true;
    }
    if (key == u"fuel-header") {
        mem.fuelHeader = value;
        return true;
    }
    return reader.Fail(QStringLiteral("unknown instrument key '%1'").arg(key));
}

// An exact comparison. ReadFixture lower-cases the key first, so a listed name with a capital
// letter would never match.
bool Contains(const std::vector<QString>& names, const QString& key) {
    return std::find(names.begin(), names.end(), key) != names.end();
}

// Splits "3; Burner; clean" into answer type 3 and two texts. The second text may be left out and
// is then empty. A semicolon cannot be part of a text, as it would start another field.
bool ParseChecklistItem(const QByteArray& value, PendingChecklist& list, Reader& reader) {
    const QList<QByteArray> fields = value.split(';');
    if (fields.size() < 2 || fields.size() > 3) {
        return reader.Fail(QStringLiteral("item needs: answer type; text 1; text 2"));
    }
    const std::optional<int> type = ParseNumber(fields[0]);
    if (!type || *type < 0 || *type > 999)
        return reader.Fail(QStringLiteral("bad answer type"));
    const QByteArray t1 = fields[1].trimmed();
    const QByteArray t2 = fields.size() > 2 ? fields[2].trimmed() : QByteArray();
    // Measured after trimming, so blanks next to the semicolons do not count. Longer texts are
    // refused here before FitText sees them.
    if (t1.size() > 28 || t2.size() > 28) {
        return reader.Fail(QStringLiteral("checklist texts hold 28 characters"));
    }
    list.items.push_back({*type, FitText(t1, 28), FitText(t2, 28)});
    return true;
}

}  // namespace

// The variant holds either the finished memory or the first error. The current time comes in as
// nowMs, so the result depends only on the file and the arguments.
std::variant<InstrumentMemory, FixtureError> ReadFixture(const QString& path, qint64 nowMs) {
    Reader reader;
    reader.path = path;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return FixtureError{QStringLiteral("%1: cannot open: %2").arg(path, file.errorString())};
    }
    InstrumentMemory mem;
    // A fixed start time for fixtures without a clock line, so repeated runs begin alike.
    mem.clock.setTo = QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);
    bool familySeen = false, baudSeen = false, instrumentSeen = false;
    int footerCount = 0;
    Section section = Section::None;
    std::vector<PendingCustomer> customers;
    std::vector<PendingInspector> inspectors;
    std::vector<PendingChecklist> checklists;
    static const QRegularExpression kBlockKey(QStringLiteral("^block\\s+(\\d+)$"));
    static const QRegularExpression kPartKey(QStringLiteral("^part([1-4])$"));

    const QString content = QString::fromUtf8(file.readAll());
    const QStringList lines = content.split(QLatin1Char('\n'));
    for (QString line : lines) {
        // Raised before blank lines and comments are skipped, so messages show the line number an
        // editor shows.
        ++reader.lineNo;
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
            continue;
        if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
            // Section names must match exactly in lower case, whereas keys may be written in
            // either case.
            const QString name = trimmed.mid(1, trimmed.size() - 2).trimmed();
            if (name == u"instrument") {
                // Only this section is limited to one. A repeated customer, inspector, checklist
                // or measurement header starts a new entry, and a repeated flash header goes on
                // filling the same flash.
                if (instrumentSeen) {
                    reader.Fail(QStringLiteral("only one [instrument] section"));
                    break;
                }
                instrumentSeen = true;
                section = Section::Instrument;
            } else if (name == u"customer") {
                section = Section::Customer;
                // The new entry is what customers.back() relies on when the keys follow;
                // inspectors, checklists and measurements work the same way.
                customers.emplace_back();
            } else if (name == u"inspector") {
                section = Section::Inspector;
                inspectors.emplace_back();
            } else if (name == u"checklist") {
                section = Section::Checklist;
                checklists.emplace_back();
            } else if (name == u"flash") {
                section = Section::Flash;
            } else if (name == u"measurement") {
                section = Section::Measurement;
                mem.measurements.emplace_back();
            } else {
                reader.Fail(QStringLiteral("unknown section [%1]").arg(name));
                break;
            }
            continue;
        }
        // The first "=" divides the line, so a value may contain further ones.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0) {
            reader.Fail(QStringLiteral("expected key = value"));
            break;
        }
        const QString key = line.left(eq).trimmed().toLower();
        const std::optional<QByteArray> value = ParseValue(line.mid(eq + 1), reader);
        // ParseValue has already recorded the reason, so leaving the loop is enough.
        if (!value)
            break;
        // A break inside the switch leaves only the switch, so a failure is carried in ok to the
        // test after it.
        bool ok = true;
        switch (section) {
            case Section::None:
                ok = reader.Fail(QStringLiteral("key outside a section"));
                break;
            case Section::Instrument:
                ok =
                    ApplyInstrumentKey(key, *value, mem, familySeen, baudSeen, footerCount, reader);
                break;
            case Section::Customer: {
                PendingCustomer& c = customers.back();
                const QRegularExpressionMatch part = kPartKey.match(key);
                if (part.hasMatch()) {
                    // "part3" is stored under 3 and "record" under 0, which lets one map serve
                    // both formats until the right one is known.
                    c.rawParts[part.captured(1).toInt()] = *value;
                } else if (key == u"record") {
                    c.rawParts[0] = *value;
                } else if (Contains(CustomerFieldNames(), key)) {
                    c.fields[key] = *value;
                } else {
                    ok = reader.Fail(QStringLiteral("unknown customer key '%1'").arg(key));
                }
                break;
            }
            case Section::Inspector: {
                PendingInspector& p = inspectors.back();
                if (key == u"record") {
                    p.raw = *value;
                } else if (Contains(InspectorFieldNames(), key)) {
                    p.fields[key] = *value;
                } else {
                    ok = reader.Fail(QStringLiteral("unknown inspector key '%1'").arg(key));
                }
                break;
            }
            case Section::Checklist: {
                PendingChecklist& list = checklists.back();
                if (key == u"title") {
                    if (value->size() > 28) {
                        ok = reader.Fail(QStringLiteral("checklist texts hold 28 characters"));
                    } else {
                        list.title = *value;
                    }
                } else if (key == u"item") {
                    ok = ParseChecklistItem(*value, list, reader);
                } else {
                    ok = reader.Fail(QStringLiteral("unknown checklist key '%1'").arg(key));
                }
                break;
            }
            case Section::Flash: {
                // Flash the instrument already holds (its logo from block 512 on);
                // a short block is padded as erased flash reads, with 0xFF.
                const QRegularExpressionMatch block = kBlockKey.match(key);
                if (!block.hasMatch() || value->size() > 512) {
                    ok = reader.Fail(QStringLiteral("flash takes: block N = up to 512 bytes"));
                } else {
                    // The size test above keeps the padding length from going negative: 500 bytes
                    // get 12 more. A block given again replaces the earlier one.
                    mem.flash[block.captured(1).toInt()] =
                        *value + QByteArray(512 - value->size(), static_cast<char>(0xFF));
                }
                break;
            }
            case Section::Measurement: {
                StoredMeasurement& m = mem.measurements.back();
                const QRegularExpressionMatch block = kBlockKey.match(key);
                if (key == u"record") {
                    m.record = *value;
                } else if (block.hasMatch()) {
                    const int number = block.captured(1).toInt();
                    // Block numbers must be unique over the measurements read so far, the current
                    // one included. The search has to come before the store below, or each new
                    // block would find itself.
                    for (const StoredMeasurement& other : mem.measurements) {
                        if (other.blocks.count(number) != 0) {
                            ok = reader.Fail(QStringLiteral("block %1 given twice").arg(number));
                        }
                    }
                    m.blocks[number] = *value;
                } else {
                    ok = reader.Fail(QStringLiteral("unknown measurement key '%1'").arg(key));
                }
                break;
            }
        }
        if (!ok)
            break;
    }
    if (!reader.error && !familySeen) {
        reader.lineNo = 0;
        reader.Fail(QStringLiteral("the [instrument] section must name the family"));
    }
    // Has to come before the store is filled, because itemCounts is indexed by the list number
    // there.
    if (!reader.error && checklists.size() > 8) {
        reader.lineNo = 0;
        reader.Fail(QStringLiteral("the instrument holds at most 8 checklists"));
    }
    for (const StoredMeasurement& m : mem.measurements) {
        if (!reader.error && m.record.isEmpty()) {
            reader.lineNo = 0;
            reader.Fail(QStringLiteral("every [measurement] needs a record"));
        }
    }
    if (reader.error)
        return *reader.error;

    // Settled only now, because the settings may come after the customers in the file.
    const bool extended = mem.UsesExtendedFormat();
    for (const PendingCustomer& c : customers) {
        StoredCustomer stored;
        // The fields give a complete record first, then raw parts overwrite it one by one. In the
        // extended format, "part2" replaces parts[1] and leaves the others as composed.
        stored.parts = ComposeCustomer(c.fields, extended, mem.longInstallationNumbers);
        for (const auto& [part, raw] : c.rawParts) {
            // "record" applies only to the one-line format and the numbered parts only to the
            // extended one; those of the other format are passed over.
            if (part == 0 && !extended)
                stored.parts[0] = raw;
            if (part >= 1 && extended)
                stored.parts[static_cast<std::size_t>(part - 1)] = raw;
        }
        mem.customers.push_back(stored);
    }
    for (const PendingInspector& p : inspectors) {
        mem.inspectors.push_back(p.raw ? *p.raw : ComposeInspector(p.fields));
    }
    ChecklistStore& store = mem.checklists;
    store.listCount = static_cast<int>(checklists.size());
    for (std::size_t k = 0; k < checklists.size(); ++k) {
        // A title line has the same shape as an item, with answer type 0 and a blank second text.
        store.lines.push_back({0, FitText(checklists[k].title, 28), QByteArray(28, ' ')});
        store.itemCounts[k] = static_cast<int>(checklists[k].items.size());
    }
    for (const PendingChecklist& list : checklists) {
        for (const ChecklistLine& item : list.items)
            store.lines.push_back(item);
    }
    // Counts titles as well as items, so the two lists with 2 and 3 items give 7.
    store.totalLines = static_cast<int>(store.lines.size());
    // Notes the moment at which the time in setTo applies, whether it came from a clock line or
    // from the default.
    mem.clock.setAtMs = nowMs;
    return mem;
}

}  // namespace quarin::sim
