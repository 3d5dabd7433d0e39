/*
 * Tests LanguageService against a source held in memory, so that no file is involved and attaching
 * can be counted. The service gets a factory and calls it only when a lookup needs a source, and
 * the Fixture's factory counts these calls and returns a MapSource with a single row. The tests
 * cover the switched-off state, the retry after a failed attach, unknown language codes and the
 * fallback for an empty IC text.
 */
#include <gtest/gtest.h>

#include <QHash>

#include "lang/language_service.h"
#include "lang/languages.h"

using namespace quarin;

namespace {

class MapSource final : public LanguageTextSource {
public:
    explicit MapSource(int* lookups) : lookups_(lookups) {}
    // Window and key are lowered and joined by a control character, so that "ab" with "c" and "a"
    // with "bc" remain different entries. Find must build its key in the same way.
    void Put(const QString& window, const QString& key, TextRow row) {
        rows_.insert(window.toLower() + u'\x1f' + key.toLower(), std::move(row));
    }
    std::optional<TextRow> Find(const QString& window, const QString& key) override {
        ++*lookups_;
        const auto it = rows_.find(window.toLower() + u'\x1f' + key.toLower());
        if (it == rows_.end())
            return std::nullopt;
        return it.value();
    }

private:
    QHash<QString, TextRow> rows_;
    int* lookups_;
};

// The counters are declared before the service, so they outlive the source that points at one of
// them. The factory captures this, so a Fixture must stay where it was built.
struct Fixture {
    int lookups = 0;
    int attaches = 0;
    LanguageService service{[this]() {
        ++attaches;
        auto source = std::make_unique<MapSource>(&lookups);
        TextRow row;
        // IC is left empty so that its fallback can be seen.
        row.texts = {QStringLiteral("Fehler"), QStringLiteral("Error"),  QStringLiteral("Errore"),
                     QStringLiteral("Error"),  QStringLiteral("Erreur"), QString()};
        source->Put(QStringLiteral("FormDialogs"), QStringLiteral("@FEHLER"), row);
        return source;
    }};
};

}  // namespace

TEST(LanguageServiceTest, OffUntilEnabledAndKeyWhenMissing) {
    Fixture f;
    EXPECT_EQ(f.service.GetText(u"FormDialogs", u"@FEHLER"), QStringLiteral("@FEHLER"));
    // While the service is off, GetText still answers with the key, but WindowText gives no value
    // at all.
    EXPECT_FALSE(f.service.WindowText(QStringLiteral("FormDialogs"), QStringLiteral("@FEHLER")));
    EXPECT_EQ(f.attaches, 0) << "nothing is attached while translation is off";

    f.service.Enable();
    f.service.SetLanguage(QStringLiteral("fr"));
    EXPECT_EQ(f.service.GetText(u"formdialogs", u"@fehler"), QStringLiteral("Erreur"));
    EXPECT_EQ(f.service.GetText(u"FormDialogs", u"@NICHTDA"), QStringLiteral("@NICHTDA"));
    // One attach served both lookups. The miss on the second key did not cause another.
    EXPECT_EQ(f.attaches, 1);
}

TEST(LanguageServiceTest, WithoutSourceEveryLookupIsTheKey) {
    int attempts = 0;
    // A factory may return null, meaning that no source is available at the moment.
    LanguageService service([&attempts]() {
        ++attempts;
        return std::unique_ptr<LanguageTextSource>();
    });
    service.Enable();
    EXPECT_EQ(service.GetText(u"FormMain", u"@X"), QStringLiteral("@X"));
    EXPECT_EQ(service.GetText(u"FormMain", u"@Y"), QStringLiteral("@Y"));
    EXPECT_EQ(attempts, 2) << "a failed attach is tried again at the next lookup";
    service.Detach();
    EXPECT_EQ(service.GetText(u"FormMain", u"@X"), QStringLiteral("@X"));
    // Detaching does not end the retries: the next lookup calls the factory once more.
    EXPECT_EQ(attempts, 3);
}

TEST(LanguageServiceTest, UnknownCodeBecomesGerman) {
    Fixture f;
    // SetLanguage returns the code that is now in force, not the one passed in: "XX" gives DE with
    // index 0, "ic" gives IC with index 5.
    EXPECT_EQ(f.service.SetLanguage(QStringLiteral("XX")), QStringLiteral("DE"));
    EXPECT_EQ(f.service.LanguageIndex(), 0);
    EXPECT_EQ(f.service.SetLanguage(QStringLiteral("ic")), QStringLiteral("IC"));
    EXPECT_EQ(f.service.LanguageIndex(), 5);
    f.service.Enable();
    // Swiss Italian code text without its own column: English.
    EXPECT_EQ(f.service.GetText(u"FormDialogs", u"@FEHLER"), QStringLiteral("Error"));
    // A window shows Italian.
    EXPECT_EQ(f.service.WindowText(QStringLiteral("FormDialogs"), QStringLiteral("@FEHLER")),
              QStringLiteral("Errore"));
}

TEST(LanguagesTest, TableMatchesCodesAndIndexes) {
    const char* codes[] = {"DE", "EN", "IT", "SP", "FR", "IC"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(LanguageForCode(QString::fromLatin1(codes[i])).index, i);
    }
    // Swiss Italian has no help folder of its own and shares the Italian one.
    EXPECT_STREQ(LanguageForCode(QStringLiteral("IC")).helpFolder, "it");
    EXPECT_FALSE(IsKnownLanguageCode(QStringLiteral("NL")));
}
