/*
 * Looks up texts through a LanguageService whose source is a database file on disk, reached by
 * LanguageDatabaseFactory from the path alone. The tests use a path in a temporary directory of
 * their own and cover a file that is missing, foreign, filled beforehand or created later. Rows
 * are written through a connection that lives in an inner block, so it is closed before the next
 * lookup reads the file. Lookups must give the text for the chosen language, or the key itself
 * where no row can be found.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "db/connection.h"
#include "db/table.h"
#include "lang/language_database_source.h"
#include "lang/language_service.h"

using namespace quarin;

namespace {

// Appends one row to the Component table, matching texts to the language columns by position: the
// first is DE, the last IC.
void AddRow(db::Connection& connection, const QString& window, const QString& key,
            const QStringList& texts) {
    db::Table table(connection, u"Component");
    db::Record record = table.NewRecord();
    record.Set(u"windowID", window);
    record.Set(u"ID", key);
    const char* codes[] = {"DE", "EN", "IT", "SP", "FR", "IC"};
    // QStringList::value gives an empty string past the end of the list, so a shorter list leaves
    // the remaining languages empty instead of failing.
    for (int i = 0; i < 6; ++i)
        record.Set(QString::fromLatin1(codes[i]), texts.value(i));
    table.Append(record);
}

}  // namespace

TEST(LanguageDatabaseTest, MissingDatabaseGivesKeysAndIsNeverCreated) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Quarin_lang_18.abs"));
    LanguageService service(LanguageDatabaseFactory(path));
    service.Enable();
    EXPECT_EQ(service.GetText(u"FormMain", u"@LOGINERROR"), QStringLiteral("@LOGINERROR"));
    // Checked after the lookup, because the lookup is what tries to attach the file. The attempt
    // must not leave an empty database behind.
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST(LanguageDatabaseTest, ForeignFileGivesKeys) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Quarin_lang_18.abs"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a database at all\n");
    file.close();
    LanguageService service(LanguageDatabaseFactory(path));
    service.Enable();
    EXPECT_EQ(service.GetText(u"FormMain", u"@X"), QStringLiteral("@X"));
    // The line written above is 22 bytes long, so this size shows that the failed attach neither
    // truncated the file nor added to it.
    EXPECT_EQ(QFileInfo(path).size(), 22);
}

TEST(LanguageDatabaseTest, FindsRowsIgnoringLetterCase) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Quarin_lang_18.abs"));
    db::Connection::Create(path, db::DatabaseKind::Language);
    {
        auto connection = db::Connection::Open(path, db::DatabaseKind::Language);
        AddRow(*connection, QStringLiteral("FormDialogs"), QStringLiteral("@FEHLER"),
               {QStringLiteral("Fehler"), QStringLiteral("Error"), QStringLiteral("Errore"),
                QStringLiteral("Error"), QStringLiteral("Erreur"), QString()});
        // This row exists but has no text in any language, which the last checks tell apart from a
        // row that does not exist.
        AddRow(*connection, QStringLiteral("FormMain"), QStringLiteral("@LEER"),
               {QString(), QString(), QString(), QString(), QString(), QString()});
    }
    LanguageService service(LanguageDatabaseFactory(path));
    service.Enable();
    service.SetLanguage(QStringLiteral("IT"));
    // The dialogs look themselves up as both "Formdialogs" and "FormDialogs".
    EXPECT_EQ(service.GetText(u"Formdialogs", u"@fehler"), QStringLiteral("Errore"));
    EXPECT_EQ(service.GetText(u"FORMDIALOGS", u"@FEHLER"), QStringLiteral("Errore"));
    // The IC column of this row is empty, so the two calls fall back differently: code text goes
    // to English, window text to Italian.
    service.SetLanguage(QStringLiteral("IC"));
    EXPECT_EQ(service.GetText(u"FormDialogs", u"@FEHLER"), QStringLiteral("Error"));
    EXPECT_EQ(service.WindowText(QStringLiteral("FormDialogs"), QStringLiteral("@FEHLER")),
              QStringLiteral("Errore"));
    // A row whose texts are all empty yields an empty text, not the key.
    EXPECT_EQ(service.GetText(u"FormMain", u"@LEER"), QString());
    EXPECT_EQ(service.GetText(u"FormMain", u"@FEHLT"), QStringLiteral("@FEHLT"));
}

TEST(LanguageDatabaseTest, LetterCaseIsIgnoredBeyondAscii) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Quarin_lang_18.abs"));
    db::Connection::Create(path, db::DatabaseKind::Language);
    {
        auto connection = db::Connection::Open(path, db::DatabaseKind::Language);
        AddRow(*connection, QStringLiteral("FormMain"), QStringLiteral("K_ümlaut"),
               {QStringLiteral("Übersicht"), QStringLiteral("Overview"), QString(), QString(),
                QString(), QString()});
        // Here the window name carries the umlaut as well, so both parts of the lookup must fold
        // Ä, Ö and Ü.
        AddRow(*connection, QStringLiteral("FormÄnderung"), QStringLiteral("@ÖL"),
               {QStringLiteral("Heizöl"), QStringLiteral("Fuel oil"), QString(), QString(),
                QString(), QString()});
    }
    LanguageService service(LanguageDatabaseFactory(path));
    service.Enable();
    service.SetLanguage(QStringLiteral("EN"));
    EXPECT_EQ(service.GetText(u"FormMain", u"K_ÜMLAUT"), QStringLiteral("Overview"));
    EXPECT_EQ(service.GetText(u"FORMMAIN", u"k_Ümlaut"), QStringLiteral("Overview"));
    EXPECT_EQ(service.GetText(u"FORMÄNDERUNG", u"@öl"), QStringLiteral("Fuel oil"));
    // Ignoring case does not strip accents: U and Ü stay different letters, so this key finds no
    // row and comes back unchanged.
    EXPECT_EQ(service.GetText(u"FormMain", u"K_UMLAUT"), QStringLiteral("K_UMLAUT"));
}

TEST(LanguageDatabaseTest, ADatabaseThatAppearsLaterIsAttachedAtTheNextLookup) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Quarin_lang_18.abs"));
    LanguageService service(LanguageDatabaseFactory(path));
    service.Enable();
    // This lookup finds no file to attach. It has to run before the file is created, otherwise the
    // retry would not be tested.
    EXPECT_EQ(service.GetText(u"FormDialogs", u"@FEHLER"), QStringLiteral("@FEHLER"));
    db::Connection::Create(path, db::DatabaseKind::Language);
    {
        auto connection = db::Connection::Open(path, db::DatabaseKind::Language);
        AddRow(*connection, QStringLiteral("FormDialogs"), QStringLiteral("@FEHLER"),
               {QStringLiteral("Fehler"), QStringLiteral("Error"), QString(), QString(), QString(),
                QString()});
    }
    // The same service object finds the row now, so the earlier failure was not remembered. No
    // language was set, hence the German text.
    EXPECT_EQ(service.GetText(u"FormDialogs", u"@FEHLER"), QStringLiteral("Fehler"));
}
