#pragma once

#include <QByteArray>
#include <QString>
#include <map>
#include <vector>

namespace quarin::sim {

// Fixed-width field of a customer or inspector record; an empty name is a
// run of blanks the instrument leaves unused.
struct LayoutField {
    const char* name;
    int width;
};

using FieldValues = std::map<QString, QByteArray>;

// The part layouts an instrument stores customers in, chosen by its format.
// Fixtures give customers by field name; these tables turn them into the
// stored parts, exactly as the program's customer records would.
const std::vector<std::vector<LayoutField>>& CustomerLayout(bool longNumbers);

// Every field name a customer section may use.
const std::vector<QString>& CustomerFieldNames();
const std::vector<QString>& InspectorFieldNames();

std::vector<QByteArray> ComposeCustomer(const FieldValues& values, bool extended, bool longNumbers);
QByteArray ComposeInspector(const FieldValues& values);

// Text padded with blanks or cut to exactly width bytes.
QByteArray FitText(const QByteArray& text, int width);
// Number right-aligned in width characters with blanks in front.
QByteArray RightAlign(const QByteArray& text, int width);

}  // namespace quarin::sim
