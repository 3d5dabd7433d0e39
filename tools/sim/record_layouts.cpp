/*
 * Turns customer and inspector values, given by field name, into the fixed-width records of the
 * simulated instrument. The tables set the order and width of the fields. Composing walks a table,
 * looks up each name and pads or cuts the value, so a part built from a table has the same length
 * whatever the values. The customer tables also give the responder the widths it demands of
 * written parts.
 */
#include "record_layouts.h"

#include <algorithm>

namespace quarin::sim {
namespace {

// Parts 1 to 4 are 121, 106, 102 and 120 bytes long. The two unnamed runs put the boiler fields of
// part 3 at offset 32.
const std::vector<std::vector<LayoutField>> kLongLayout = {
    {{"number", 16}, {"name", 30}, {"street", 30}, {"postcode", 5}, {"town", 25}, {"phone", 15}},
    {{"installation", 16},
     {"installation-name", 30},
     {"installation-street", 30},
     {"installation-postcode", 5},
     {"installation-town", 25}},
    {{"", 16}, {"", 16}, {"boiler-maker", 30}, {"boiler-type", 30}, {"boiler-output", 10}},
    {{"burner-maker", 30}, {"burner-type", 30}, {"fuel", 30}, {"installation-kind", 30}},
};

// Here the parts are 121, 123, 100 and 120 bytes long; only this layout has a location and a
// burner design.
const std::vector<std::vector<LayoutField>> kShortLayout = {
    {{"number", 16}, {"name", 30}, {"street", 30}, {"postcode", 5}, {"town", 25}, {"phone", 15}},
    {{"installation", 8},
     {"installation-name", 30},
     {"installation-street", 30},
     {"installation-postcode", 5},
     {"installation-town", 25},
     {"location", 25}},
    {{"boiler-maker", 30}, {"boiler-type", 30}, {"boiler-output", 10}, {"burner-maker", 30}},
    {{"burner-type", 30}, {"burner-design", 30}, {"fuel", 30}, {"installation-kind", 30}},
};

// These fields make 108 bytes; ComposeInspector adds four for the pin, giving the 112 that
// WriteInspector expects.
const std::vector<LayoutField> kInspectorLayout = {
    {"number", 3}, {"name", 30}, {"street", 30}, {"postcode", 5}, {"town", 25}, {"phone", 15},
};

// A name the fixture leaves out yields empty bytes, which FitText then turns into blanks.
QByteArray ValueOf(const FieldValues& values, const char* name) {
    const auto it = values.find(QString::fromLatin1(name));
    return it == values.end() ? QByteArray() : it->second;
}

}  // namespace

QByteArray FitText(const QByteArray& text, int width) {
    QByteArray out = text.left(width);
    out.append(QByteArray(width - static_cast<int>(out.size()), ' '));
    return out;
}

QByteArray RightAlign(const QByteArray& text, int width) {
    // Longer text comes back uncut, so a caller that needs an exact width must cut it.
    if (text.size() >= width)
        return text;
    return QByteArray(width - static_cast<int>(text.size()), ' ') + text;
}

const std::vector<std::vector<LayoutField>>& CustomerLayout(bool longNumbers) {
    return longNumbers ? kLongLayout : kShortLayout;
}

const std::vector<QString>& CustomerFieldNames() {
    static const std::vector<QString> names = [] {
        std::vector<QString> out;
        for (const auto* layout : {&kLongLayout, &kShortLayout}) {
            for (const auto& part : *layout) {
                for (const LayoutField& f : part) {
                    const QString n = QString::fromLatin1(f.name);
                    // Unnamed runs are skipped and names shared by both layouts are listed once,
                    // in order of first appearance.
                    if (!n.isEmpty() && std::find(out.begin(), out.end(), n) == out.end()) {
                        out.push_back(n);
                    }
                }
            }
        }
        return out;
    }();
    return names;
}

const std::vector<QString>& InspectorFieldNames() {
    static const std::vector<QString> names = [] {
        std::vector<QString> out;
        for (const LayoutField& f : kInspectorLayout)
            out.push_back(QString::fromLatin1(f.name));
        // The pin is missing from the table because it is right-aligned, unlike the padded text
        // fields.
        out.push_back(QStringLiteral("pin"));
        return out;
    }();
    return names;
}

std::vector<QByteArray> ComposeCustomer(const FieldValues& values, bool extended,
                                        bool longNumbers) {
    if (!extended) {
        // The older format keeps the customer number, two digits of the
        // installation number and a shortened name in one line.
        const int installation = ValueOf(values, "installation").trimmed().toInt();
        // Installation 1207 leaves 7, which becomes "07"; a missing number gives "00".
        QByteArray two = QByteArray::number(installation % 100);
        if (two.size() < 2)
            two.prepend('0');
        return {FitText(ValueOf(values, "number"), 16) + two +
                FitText(ValueOf(values, "name"), 24)};
    }
    std::vector<QByteArray> parts;
    for (const auto& part : CustomerLayout(longNumbers)) {
        QByteArray data;
        for (const LayoutField& f : part)
            data += FitText(ValueOf(values, f.name), f.width);
        parts.push_back(data);
    }
    return parts;
}

QByteArray ComposeInspector(const FieldValues& values) {
    QByteArray data;
    for (const LayoutField& f : kInspectorLayout)
        data += FitText(ValueOf(values, f.name), f.width);
    // A pin of 12 is stored as "  12", 12345 keeps its last four digits 2345, and a blank one
    // becomes "   0".
    QByteArray pin = ValueOf(values, "pin").trimmed();
    if (pin.isEmpty())
        pin = "0";
    return data + RightAlign(pin, 4).right(4);
}

}  // namespace quarin::sim
