/*
 * Gives database tests a set of fake services and a real database file in a temporary folder. A
 * test queues answers in FakeServices, passes Get() to the operation and afterwards reads from the
 * same fakes what was asked, logged and shown. DatabaseFixture creates its file in the
 * constructor, so Open can be called at once and repeatedly.
 */
#pragma once

#include <QDir>
#include <QString>
#include <QStringList>
#include <memory>

#include "base/program_end.h"
#include "base/progress.h"
#include "base/services.h"
#include "base/transfer_log.h"
#include "db/connection.h"
#include "support/fake_clock.h"
#include "support/scripted_prompter.h"
#include "support/table_translator.h"
#include "support/temp_home.h"

namespace quarin::test {

// Records what a long operation told its progress window.
class RecordingProgress final : public Progress {
public:
    void StartProgress(const QString& title, bool) override {
        titles << title;
        open = true;
    }
    void ProgressText(const QString& text) override { texts << text; }
    // The position itself is dropped; only the number of calls is kept, added up over all totals.
    void ProgressPosition(int) override { ++steps; }
    void ProgressTotal(int total) override { totals << total; }
    // Operations under test are never cancelled and so run to their own end.
    bool ProgressCancelled() const override { return false; }
    void CloseProgress() override { open = false; }

    QStringList titles, texts;
    QList<int> totals;
    int steps = 0;
    bool open = false;
};

class CountingLog final : public MemoryTransferLog {
public:
    void ShowLog() override { ++shown; }
    int shown = 0;
};

// The seams of one operation, all fakes.
struct FakeServices {
    ScriptedPrompter prompter;
    TableTranslator translator;
    RecordingProgress progress;
    CountingLog log;
    FakeClock clock;
    RecordingProgramEnd end;

    // The fakes have to outlive the operation, as tests read the results from these members.
    Services Get() { return Services{prompter, translator, progress, log, clock, end}; }
};

// A temporary home with a fresh database file of a kind in it.
class DatabaseFixture {
public:
    explicit DatabaseFixture(db::DatabaseKind kind = db::DatabaseKind::Main,
                             const QString& name = QStringLiteral("QUARIN18.ABS"))
        : kind_(kind), path_(home_.File(name)) {
        db::Connection::Create(path_, kind);
    }
    const QString& Path() const { return path_; }
    QString File(const QString& relative) const { return home_.File(relative); }
    std::unique_ptr<db::Connection> Open(bool readOnly = false) const {
        return db::Connection::Open(path_, kind_, readOnly);
    }

private:
    // Declared before path_, whose initializer calls home_.File; members are initialized in the
    // order of declaration.
    TempHome home_;
    db::DatabaseKind kind_;
    QString path_;
};

}  // namespace quarin::test
