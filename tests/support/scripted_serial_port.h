#pragma once

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>

#include "base/clock.h"
#include "link/pump.h"
#include "link/serial_port.h"
#include "support/fake_clock.h"

namespace quarin::test {

// An instrument in the test process: each command line written to it (up to
// its CR) is answered by a responder, and the answer's bytes become readable
// at the times the reply schedules on the test's clock. Faults are switches:
// a device that will not open, line settings refused, writes failing, modem
// lines refused as on a pseudo-terminal.
class ScriptedSerialPort final : public SerialPort {
public:
    struct Reply {
        QByteArray bytes;            // everything the instrument sends, CR included
        std::int64_t latencyMs = 0;  // until the first byte
        std::int64_t perByteMs = 0;  // between two bytes; 0 = all at once
    };
    // No reply: the instrument stays silent.
    using Responder = std::function<std::optional<Reply>(const QByteArray& command)>;

    explicit ScriptedSerialPort(const Clock& clock) : clock_(clock) {}

    // A reply line (the text and a CR) at once.
    static Reply Line(const QByteArray& text) { return {text + '\r', 0, 0}; }

    void SetResponder(Responder responder) { responder_ = std::move(responder); }
    // Answers from a table; commands without a row stay unanswered.
    void SetTable(QHash<QByteArray, QByteArray> lines) {
        responder_ = [table = std::move(lines)](const QByteArray& command) -> std::optional<Reply> {
            const auto it = table.find(command);
            if (it == table.end())
                return std::nullopt;
            return Line(it.value());
        };
    }
    // Bytes that arrive `afterMs` from now, unasked.
    void Inject(const QByteArray& bytes, std::int64_t afterMs = 0) {
        for (const char b : bytes)
            pending_.push_back({clock_.MonotonicMs() + afterMs, b});
    }

    void RefuseOpen(const QString& path) { refusedPaths_.insert(path); }
    void SetConfigureFails(bool fails) { configureFails_ = fails; }
    void SetWritesFail(bool fails) { writesFail_ = fails; }
    void SetModemLinesFail(bool fails) { modemLinesFail_ = fails; }

    // What the link did.
    const QList<QByteArray>& Commands() const { return commands_; }
    const QByteArray& Written() const { return written_; }
    const QStringList& OpenAttempts() const { return openAttempts_; }
    int CloseCount() const { return closeCount_; }
    bool HandleHeld() const { return handle_; }
    int WriteCalls() const { return writeCalls_; }

    bool Open(const QString& devicePath) override {
        openAttempts_.push_back(devicePath);
        if (handle_ || refusedPaths_.contains(devicePath))
            return Fail();
        handle_ = true;
        path_ = devicePath;
        return Succeed();
    }
    bool Configure(int baudRate) override {
        if (!handle_ || configureFails_)
            return Fail();
        baudRate_ = baudRate;
        configured_ = true;
        return Succeed();
    }
    bool IsOpen() const override { return configured_; }
    void Close() override {
        if (handle_)
            ++closeCount_;
        handle_ = false;
        configured_ = false;
        pending_.clear();
        line_.clear();
    }
    bool SetDtr(bool) override { return configured_ && !modemLinesFail_ ? Succeed() : Fail(); }
    bool SetRts(bool) override { return configured_ && !modemLinesFail_ ? Succeed() : Fail(); }
    bool Write(QByteArrayView bytes) override {
        ++writeCalls_;
        if (!configured_ || writesFail_)
            return Fail();
        for (const char b : bytes) {
            written_.append(b);
            if (b != '\r') {
                line_.append(b);
                continue;
            }
            commands_.push_back(line_);
            if (responder_) {
                if (const std::optional<Reply> reply = responder_(line_))
                    Schedule(*reply);
            }
            line_.clear();
        }
        return Succeed();
    }
    int BytesWaiting() override {
        if (!configured_)
            return 0;
        const std::int64_t now = clock_.MonotonicMs();
        int n = 0;
        for (const auto& p : pending_) {
            if (p.at > now)
                break;
            ++n;
        }
        return n;
    }
    QByteArray ReadAvailable(int maxBytes) override {
        QByteArray out;
        const int n = std::min(maxBytes, BytesWaiting());
        for (int i = 0; i < n; ++i) {
            out.append(pending_.front().byte);
            pending_.pop_front();
        }
        return out;
    }
    bool WaitReadable(int) override { return BytesWaiting() > 0; }
    void Purge() override { pending_.clear(); }
    bool LastError() const override { return lastError_; }
    int BaudRate() const override { return baudRate_; }
    QString DevicePath() const override { return path_; }

private:
    struct Pending {
        std::int64_t at;
        char byte;
    };
    void Schedule(const Reply& reply) {
        std::int64_t at = clock_.MonotonicMs() + reply.latencyMs;
        if (!pending_.empty())
            at = std::max(at, pending_.back().at);
        for (qsizetype i = 0; i < reply.bytes.size(); ++i) {
            if (i > 0)
                at += reply.perByteMs;
            pending_.push_back({at, reply.bytes[i]});
        }
    }
    bool Fail() {
        lastError_ = true;
        return false;
    }
    bool Succeed() {
        lastError_ = false;
        return true;
    }

    const Clock& clock_;
    Responder responder_;
    std::deque<Pending> pending_;
    QByteArray line_;
    QList<QByteArray> commands_;
    QByteArray written_;
    QStringList openAttempts_;
    QSet<QString> refusedPaths_;
    QString path_;
    bool handle_ = false;
    bool configured_ = false;
    bool configureFails_ = false;
    bool writesFail_ = false;
    bool modemLinesFail_ = false;
    bool lastError_ = false;
    int baudRate_ = 9600;
    int closeCount_ = 0;
    int writeCalls_ = 0;
};

// A wait loop's pass in a test: time moves on by a fixed step.
class FakeClockPump final : public Pump {
public:
    explicit FakeClockPump(FakeClock& clock, std::int64_t stepMs = 10)
        : clock_(clock), stepMs_(stepMs) {}
    void PumpEvents() override {
        clock_.Advance(stepMs_);
        ++passes_;
    }
    int Passes() const { return passes_; }

private:
    FakeClock& clock_;
    std::int64_t stepMs_;
    int passes_ = 0;
};

}  // namespace quarin::test
