#pragma once

// What every fuzz target that drives the instrument link needs: a clock
// that moves only while the link waits, and a port that plays the fuzz
// input as the instrument's replies.
#include <QByteArray>
#include <cstdint>
#include <memory>

#include "base/clock.h"
#include "base/program_end.h"
#include "base/progress.h"
#include "base/prompter.h"
#include "base/services.h"
#include "base/transfer_log.h"
#include "base/translator.h"
#include "link/instrument_link.h"
#include "link/port_finder.h"
#include "link/pump.h"
#include "link/serial_port.h"

namespace quarin::fuzz {

// Time that moves only when the link waits.
class StepClock final : public Clock {
public:
    QDateTime Now() const override {
        return QDateTime(QDate(2026, 1, 1), QTime(0, 0)).addMSecs(ms_);
    }
    std::int64_t MonotonicMs() const override { return ms_; }
    void Step() { ms_ += 25; }

private:
    std::int64_t ms_ = 0;
};

class StepPump final : public Pump {
public:
    explicit StepPump(StepClock& clock) : clock_(clock) {}
    void PumpEvents() override { clock_.Step(); }

private:
    StepClock& clock_;
};

// Every command line the link writes releases the next chunk of the input,
// up to and including its next CR (or the rest).
class FuzzPort final : public SerialPort {
public:
    explicit FuzzPort(QByteArray input) : input_(std::move(input)) {}
    bool Open(const QString&) override { return true; }
    bool Configure(int baud) override {
        baud_ = baud;
        open_ = true;
        return true;
    }
    bool IsOpen() const override { return open_; }
    void Close() override { open_ = false; }
    bool SetDtr(bool) override { return false; }
    bool SetRts(bool) override { return false; }
    bool Write(QByteArrayView bytes) override {
        if (!bytes.contains('\r'))
            return open_;
        const qsizetype cr = input_.indexOf('\r', offset_);
        const qsizetype end = cr < 0 ? input_.size() : cr + 1;
        waiting_.append(input_.mid(offset_, end - offset_));
        offset_ = end;
        return open_;
    }
    int BytesWaiting() override { return open_ ? static_cast<int>(waiting_.size()) : 0; }
    QByteArray ReadAvailable(int maxBytes) override {
        const QByteArray out = waiting_.left(maxBytes);
        waiting_.remove(0, out.size());
        return out;
    }
    bool WaitReadable(int) override { return !waiting_.isEmpty(); }
    void Purge() override { waiting_.clear(); }
    bool LastError() const override { return false; }
    int BaudRate() const override { return baud_; }
    QString DevicePath() const override { return QStringLiteral("/dev/fuzz"); }

private:
    QByteArray input_;
    qsizetype offset_ = 0;
    QByteArray waiting_;
    bool open_ = false;
    int baud_ = 0;
};

class OnePort final : public PortFinder {
public:
    explicit OnePort(int family = 3) : family_(family) {}
    std::vector<PortCandidate> Candidates() const override {
        return {{QStringLiteral("/dev/fuzz"), family_, 115200}};
    }

private:
    int family_;
};

class NoPrompter final : public Prompter {
public:
    void ShowError(const QString&) override {}
    void ShowInfo(const QString&) override {}
    bool AskYesNo(const QString&) override { return false; }
    QString AskText(const QString&, const QString&, const QString&) override {
        return EscapeAnswer();
    }
    QString ChooseOpenFile(const QString&, const QString&, const QString&) override { return {}; }
    QString ChooseSaveFile(const QString&, const QString&, const QString&) override { return {}; }
};

// The seams of one run: answers No, texts as their keys, nothing shown.
struct FuzzSeams {
    StepClock clock;
    StepPump pump{clock};
    NoPrompter prompter;
    KeyTranslator translator;
    SilentProgress progress;
    MemoryTransferLog log;
    RecordingProgramEnd end;
    const Services services{prompter, translator, progress, log, clock, end};
};

}  // namespace quarin::fuzz
