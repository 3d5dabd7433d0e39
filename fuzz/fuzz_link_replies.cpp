// Whatever an instrument sends must give an identification or a clean
// failure: the framing, the type code table, the header columns, the fuel
// field and the clock are fed the fuzz bytes as the instrument's replies.
#include <cstddef>
#include <cstdint>
#include <deque>

#include "base/clock.h"
#include "base/program_end.h"
#include "base/progress.h"
#include "base/services.h"
#include "base/transfer_log.h"
#include "base/translator.h"
#include "link/identification.h"
#include "link/instrument_link.h"
#include "link/reply_parsing.h"

namespace {

// Time that moves only when the link waits.
class StepClock final : public quarin::Clock {
public:
    QDateTime Now() const override {
        return QDateTime(QDate(2026, 1, 1), QTime(0, 0)).addMSecs(ms_);
    }
    std::int64_t MonotonicMs() const override { return ms_; }
    void Step() { ms_ += 25; }

private:
    std::int64_t ms_ = 0;
};

class StepPump final : public quarin::Pump {
public:
    explicit StepPump(StepClock& clock) : clock_(clock) {}
    void PumpEvents() override { clock_.Step(); }

private:
    StepClock& clock_;
};

// Every command line the link writes releases the next chunk of the input,
// up to and including its next CR (or the rest).
class FuzzPort final : public quarin::SerialPort {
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

class OnePort final : public quarin::PortFinder {
public:
    std::vector<quarin::PortCandidate> Candidates() const override {
        return {{QStringLiteral("/dev/fuzz"), 3, 115200}};
    }
};

class NoPrompter final : public quarin::Prompter {
public:
    void ShowError(const QString&) override {}
    void ShowInfo(const QString&) override {}
    bool AskYesNo(const QString&) override { return false; }
    QString AskText(const QString&, const QString&, const QString&) override {
        return quarin::EscapeAnswer();
    }
    QString ChooseOpenFile(const QString&, const QString&, const QString&) override { return {}; }
    QString ChooseSaveFile(const QString&, const QString&, const QString&) override { return {}; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString text = QString::fromLatin1(input);
    if (!quarin::DecodeReplyDateTime(text).isValid())
        __builtin_trap();
    if (!quarin::ParseClockText(text).isValid())
        __builtin_trap();
    // Every field moves the position on, so a walk over the fields ends.
    int position = 1;
    while (position <= text.size() + 1) {
        const int before = position;
        quarin::NextField(text, position);
        if (position <= before)
            __builtin_trap();
    }

    StepClock clock;
    StepPump pump(clock);
    NoPrompter prompter;
    quarin::KeyTranslator translator;
    quarin::SilentProgress progress;
    quarin::MemoryTransferLog log;
    quarin::RecordingProgramEnd end;
    const quarin::Services services{prompter, translator, progress, log, clock, end};
    quarin::InstrumentLink link(services, std::make_unique<FuzzPort>(input),
                                std::make_unique<OnePort>(), pump);
    quarin::IdentifyInstrument(link, true);
    const quarin::InstrumentState& state = link.State();
    if (state.FuelCount < 0 || state.FuelCount > 16)
        __builtin_trap();
    if (state.Family < 0 || state.Family > 7)
        __builtin_trap();
    return 0;
}
