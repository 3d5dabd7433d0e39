/*
 * Checks the schema description in memory, without opening a database. Tables are looked up by
 * database kind and name, and the definitions found lead on to fields, indexes and the SQL text
 * made from them. The later tests pin the field widths and the cutting of text to such a width.
 */
#include <gtest/gtest.h>

#include "db/db_error.h"
#include "db/schema.h"

namespace quarin::db {
namespace {

TEST(Schema, TablesAndFieldsAreFoundIgnoringCase) {
    const TableDef* table = FindTable(DatabaseKind::Main, u"KUNDEN");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->Name(), QStringLiteral("Kunden"));
    EXPECT_EQ(table->FieldIndex(u"kundennr"), 1);
    EXPECT_EQ(table->FieldIndex(u"Unbekannt"), -1);
    // A lookup covers one database kind: window is a table of the Language database, so Main does
    // not know it. FindTable answers a miss with nullptr, while RequireTable throws.
    EXPECT_EQ(FindTable(DatabaseKind::Main, u"window"), nullptr);
    EXPECT_THROW(RequireTable(DatabaseKind::System, u"Kunden"), DbError);
}

TEST(Schema, IndexesHavePhysicalNamesPerTableAndLogicalLookupIgnoringCase) {
    const TableDef& kunden = RequireTable(DatabaseKind::Main, u"Kunden");
    const TableDef& anlagen = RequireTable(DatabaseKind::Main, u"Anlagen");
    const IndexDef* kundenId = kunden.FindIndex(u"id");
    const IndexDef* anlagenId = anlagen.FindIndex(u"Id");
    ASSERT_NE(kundenId, nullptr);
    ASSERT_NE(anlagenId, nullptr);
    // SQLite keeps index names unique across a whole database, not per table. Both tables have an
    // index "ID", so the table name becomes part of the physical name.
    EXPECT_EQ(kunden.PhysicalIndexName(*kundenId), QStringLiteral("ix_Kunden_ID"));
    EXPECT_EQ(anlagen.PhysicalIndexName(*anlagenId), QStringLiteral("ix_Anlagen_ID"));
    // "ID" of Anlagen is (KID;AID) and ignores letter case in KID only.
    ASSERT_EQ(anlagenId->fields.size(), 2u);
    EXPECT_TRUE(anlagenId->fields[0].ignoreCase);
    EXPECT_FALSE(anlagenId->fields[1].ignoreCase);
}

TEST(Schema, IdentifiersAreQuotedAndCaseInsensitiveFieldsCollateNocase) {
    EXPECT_EQ(QuoteIdentifier(u"Group"), QStringLiteral("\"Group\""));
    // A quote inside a name is doubled, as SQL requires, so that it does not end the identifier.
    EXPECT_EQ(QuoteIdentifier(u"a\"b"), QStringLiteral("\"a\"\"b\""));
    const TableDef& component = RequireTable(DatabaseKind::Language, u"Component");
    // The collation is written per field, so for this unique index keys differing only in ASCII
    // letter case are duplicates.
    EXPECT_EQ(CreateIndexSql(component, *component.FindIndex(u"ID")),
              QStringLiteral("CREATE UNIQUE INDEX \"ix_Component_ID\" ON \"Component\" "
                             "(\"windowID\" COLLATE NOCASE, \"ID\" COLLATE NOCASE)"));
}

struct WidthCase {
    const char16_t* table;
    const char16_t* field;
    int width;
};

TEST(Schema, FieldWidthsOfTheFileFormat) {
    // A sample of widths that stored data relies on. The same field name may differ by table:
    // Email has 80 characters in Kunden but 60 in Pruefer.
    const WidthCase cases[] = {
        {u"Kunden", u"Kundennr", 20},
        {u"Kunden", u"Email", 80},
        {u"Anlagen", u"KsFsArt", 50},
        {u"messung", u"PrNr", 3},
        {u"messung", u"KsLeistung", 10},
        {u"messwert", u"Bezeichnung", 60},
        {u"Hcheck", u"adr2plz", 10},
        {u"Pruefer", u"Email", 60},
        {u"firma", u"LogoFile", 255},
        {u"Ini", u"Wert", 120},
        {u"Id", u"Name", 20},
        {u"Kundenin", u"Flags", 20},
    };
    for (const WidthCase& c : cases) {
        const FieldDef* field = RequireTable(DatabaseKind::Main, c.table).FindField(c.field);
        // ASSERT stops here on an unknown field, since the next line dereferences the pointer.
        ASSERT_NE(field, nullptr) << QString::fromUtf16(c.field).toStdString();
        EXPECT_EQ(field->width, c.width) << QString::fromUtf16(c.field).toStdString();
    }
}

TEST(Schema, CutToWidthCountsCharactersNotBytes) {
    const FieldDef plz{QStringLiteral("Plz"), FieldType::String, 10};
    // The ten letters kept take 20 bytes in UTF-8; counting bytes would leave only five of them.
    EXPECT_EQ(CutToWidth(plz, QStringLiteral("ÄÖÜäöüßéèê-extra")), QStringLiteral("ÄÖÜäöüßéèê"));
    EXPECT_EQ(CutToWidth(plz, QStringLiteral("12345")), QStringLiteral("12345"));
    // Width 0 on a memo field means no limit, so 5000 characters pass unchanged.
    const FieldDef memo{QStringLiteral("Bemerkungen"), FieldType::Memo, 0};
    const QString longText(5000, u'x');
    EXPECT_EQ(CutToWidth(memo, longText), longText);
}

}  // namespace
}  // namespace quarin::db
