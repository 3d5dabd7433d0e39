#pragma once

#include <QString>
#include <QStringView>

namespace quarin {

// Text lookup by window and key. In the program this is the language
// database service; in tests a table.
class Translator {
public:
    virtual ~Translator() = default;
    // One text for code (messages, dynamic captions): current language, then
    // "EN", then "DE"; the key itself when there is no row or translation is off.
    virtual QString GetText(QStringView window, QStringView key) const = 0;
};

// A translator that returns every key unchanged (translation switched off).
class KeyTranslator final : public Translator {
public:
    QString GetText(QStringView, QStringView key) const override { return key.toString(); }
};

}  // namespace quarin
