#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "base/translator.h"
#include "lang/text_row.h"

namespace quarin {

// Where the rows come from: the language database in the program, a table in
// tests. Find matches window and key ignoring letter case.
class LanguageTextSource {
public:
    virtual ~LanguageTextSource() = default;
    virtual std::optional<TextRow> Find(const QString& window, const QString& key) = 0;
};

// The translation service: GetText for code and the text choice of the
// window translation. Translation is off until Enable (start-up's language
// step); while off every lookup gives the key and windows stay as designed.
// The source is attached on first use through the factory, so a missing
// language database is noticed only when a text is needed, and is never
// created; without a source every lookup gives the key, and the next lookup
// tries to attach again.
class LanguageService final : public Translator {
public:
    using SourceFactory = std::function<std::unique_ptr<LanguageTextSource>()>;

    explicit LanguageService(SourceFactory factory);
    ~LanguageService() override;

    QString GetText(QStringView window, QStringView key) const override;

    // The decoded text for a component, or nothing when translation is off
    // or there is no row (the component then keeps its design-time text).
    std::optional<QString> WindowText(const QString& window, const QString& key) const;

    void Enable() { enabled_ = true; }
    bool Enabled() const { return enabled_; }
    // Sets the language by code; an unknown code becomes "DE". Returns the
    // code in effect.
    QString SetLanguage(const QString& code);
    QString LanguageCode() const;
    int LanguageIndex() const { return languageIndex_; }

    // Drops the source (the database manager detaches the language database
    // before the start sequence runs again); the next lookup attaches anew.
    void Detach();

private:
    LanguageTextSource* Source() const;

    SourceFactory factory_;
    mutable std::unique_ptr<LanguageTextSource> source_;
    bool enabled_ = false;
    int languageIndex_ = 0;
};

}  // namespace quarin
