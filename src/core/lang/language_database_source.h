#pragma once

#include <QString>
#include <memory>

#include "lang/language_service.h"

namespace quarin {

namespace db {
class Connection;
}

// Rows of the language database's `Component` table, found by window and key
// ignoring letter case. Opening never creates the file.
class LanguageDatabaseSource final : public LanguageTextSource {
public:
    // Nothing when the file is missing or is not a language database.
    static std::unique_ptr<LanguageDatabaseSource> Open(const QString& path);
    ~LanguageDatabaseSource() override;

    std::optional<TextRow> Find(const QString& window, const QString& key) override;

private:
    explicit LanguageDatabaseSource(std::unique_ptr<db::Connection> connection);
    std::unique_ptr<db::Connection> connection_;
};

// A service factory that attaches the language database at `path` on first use.
LanguageService::SourceFactory LanguageDatabaseFactory(const QString& path);

}  // namespace quarin
