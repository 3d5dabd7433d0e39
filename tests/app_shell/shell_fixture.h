#pragma once

#include <QDir>
#include <QHash>
#include <QWidget>

#include "base/program_end.h"
#include "base/progress.h"
#include "base/services.h"
#include "db/connection.h"
#include "lang/language_service.h"
#include "shell/data_module.h"
#include "shell/global_config.h"
#include "support/fake_clock.h"
#include "support/scripted_prompter.h"
#include "support/temp_home.h"

namespace quarin::test {

// Rows of the language database kept in memory.
class MapSource final : public LanguageTextSource {
public:
    using Rows = QHash<QString, TextRow>;
    // Keeps a reference, not a copy, so rows added later are found too. The map must outlive the
    // source.
    explicit MapSource(const Rows& rows) : rows_(rows) {}
    std::optional<TextRow> Find(const QString& window, const QString& key) override {
        const auto it = rows_.find(Key(window, key));
        if (it == rows_.end())
            return std::nullopt;
        return it.value();
    }
    // Lower case on both parts makes the lookup ignore case. The separator keeps pairs such as
    // "ab", "c" and "a", "bc" apart.
    static QString Key(const QString& window, const QString& key) {
        return window.toLower() + u'\x1f' + key.toLower();
    }

private:
    const Rows& rows_;
};

// A temporary home with the three databases, the seams and a language
// service over rows the test puts in.
class ShellFixture {
public:
    ShellFixture() {
        // The folders come first because the database files are created inside them; opening comes
        // last, when all three files exist.
        QDir().mkpath(home.File(QStringLiteral("data")));
        QDir().mkpath(home.File(QStringLiteral("sys")));
        config.ProgramFolder = home.File(QStringLiteral("program/"));
        config.DataFolder = home.File(QStringLiteral("data/"));
        config.MainDatabasePath = home.File(QStringLiteral("data/QUARIN18.ABS"));
        config.SystemDatabasePath = home.File(QStringLiteral("sys/Quarin_sys_18.abs"));
        config.LanguageDatabasePath = home.File(QStringLiteral("sys/Quarin_lang_18.abs"));
        db::Connection::Create(config.MainDatabasePath, db::DatabaseKind::Main);
        db::Connection::Create(config.SystemDatabasePath, db::DatabaseKind::System);
        db::Connection::Create(config.LanguageDatabasePath, db::DatabaseKind::Language);
        data.OpenDatabases();
    }

    // A second call with the same window and key, in whatever case, replaces the earlier row.
    void Text(const QString& window, const QString& key, std::array<QString, 6> texts) {
        TextRow row;
        row.texts = std::move(texts);
        rows.insert(MapSource::Key(window, key), row);
    }

    TempHome home;
    GlobalConfig config;
    ScriptedPrompter prompter;
    MapSource::Rows rows;
    // Each source made here reads the same rows member, which is declared above and so is
    // destroyed later.
    LanguageService language{[this] { return std::make_unique<MapSource>(rows); }};
    SilentProgress progress;
    MemoryTransferLog log;
    FakeClock clock;
    RecordingProgramEnd end;
    Services services{prompter, language, progress, log, clock, end};
    DataModule data{config, services};
};

}  // namespace quarin::test
