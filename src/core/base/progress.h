#pragma once

#include <QString>

namespace quarin {

// Progress of a long operation; the program shows the progress window, tests
// record the calls, headless runs may print or ignore them.
class Progress {
public:
    virtual ~Progress() = default;
    virtual void StartProgress(const QString& title, bool cancellable) = 0;
    virtual void ProgressText(const QString& text) = 0;
    // n < 0 advances by one.
    virtual void ProgressPosition(int n) = 0;
    virtual void ProgressTotal(int total) = 0;
    virtual bool ProgressCancelled() const = 0;
    virtual void CloseProgress() = 0;
};

class SilentProgress final : public Progress {
public:
    void StartProgress(const QString&, bool) override {}
    void ProgressText(const QString&) override {}
    void ProgressPosition(int) override {}
    void ProgressTotal(int) override {}
    bool ProgressCancelled() const override { return false; }
    void CloseProgress() override {}
};

}  // namespace quarin
