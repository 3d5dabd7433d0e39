/*
 * Gives the layout tests a document fixture and helpers that decode its pages. Run feeds script
 * lines to the document, which stores each page as a byte stream, and RecordsOf then reads such a
 * stream back with the document's own record layout. Tests therefore check what was stored, and a
 * damaged stream fails the test that reads it.
 */
#pragma once

#include <gtest/gtest.h>

#include <QStringList>
#include <vector>

#include "reports/page_document.h"
#include "reports/page_records.h"
#include "support/fake_clock.h"

namespace quarin::reports::test {

// Line heights of the common sizes, worked out from s / 2.83 * 1.3 mm.
inline constexpr double kLine8 = 3.674911660777385;
inline constexpr double kLine10 = 4.593639575971731;
inline constexpr double kLine12 = 5.512367491166078;

inline std::vector<PageRecord> RecordsOf(const PageDocument& doc, int pageIndex) {
    std::vector<PageRecord> out;
    RecordReader reader(doc.Pages()[static_cast<size_t>(pageIndex)].records, doc.Layout());
    while (auto record = reader.Next())
        out.push_back(*record);
    EXPECT_FALSE(reader.Damaged());
    return out;
}

template <typename Record>
std::vector<Record> RecordsOfKind(const PageDocument& doc, int pageIndex) {
    std::vector<Record> out;
    for (const PageRecord& r : RecordsOf(doc, pageIndex)) {
        if (const auto* typed = std::get_if<Record>(&r))
            out.push_back(*typed);
    }
    return out;
}

class LayoutTest : public ::testing::Test {
protected:
    LayoutTest() { doc.SetClock(clock); }
    void Run(const QStringList& lines) {
        for (const QString& line : lines)
            doc.RunScriptLine(line);
    }
    // Declared before doc, so it is destroyed after it and stays alive for as long as the document
    // may ask for the time.
    quarin::test::FakeClock clock;
    PageDocument doc;
};

}  // namespace quarin::reports::test
