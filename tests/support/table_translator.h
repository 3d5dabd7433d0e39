#pragma once

#include <QHash>
#include <QString>

#include "base/translator.h"

namespace quarin::test {

// A translator over a fixed table; keys without a row come back unchanged,
// as the language service does.
class TableTranslator final : public Translator {
public:
    void Set(const QString& window, const QString& key, const QString& text) {
        table_.insert(Key(window, key), text);
    }
    QString GetText(QStringView window, QStringView key) const override {
        const auto it = table_.find(Key(window.toString(), key.toString()));
        return it == table_.end() ? key.toString() : it.value();
    }

private:
    static QString Key(const QString& window, const QString& key) {
        return window.toLower() + QChar(0) + key.toLower();
    }
    QHash<QString, QString> table_;
};

}  // namespace quarin::test
