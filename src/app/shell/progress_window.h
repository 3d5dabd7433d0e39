#pragma once

#include <QWidget>

#include "base/progress.h"
#include "shell/progress_state.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace quarin {

class LanguageService;

// The progress window "FormMInfo" of long operations; it lets the window
// thread handle pending events at every update, so the cancel button works.
class ProgressWindow final : public QWidget, public Progress {
    Q_OBJECT
public:
    explicit ProgressWindow(const LanguageService& language, QWidget* parent = nullptr);
    ~ProgressWindow() override;

    void StartProgress(const QString& title, bool cancellable) override;
    void ProgressText(const QString& text) override;
    void ProgressPosition(int n) override;
    void ProgressTotal(int total) override;
    bool ProgressCancelled() const override { return state_.Cancelled(); }
    void CloseProgress() override;

    const ProgressState& State() const { return state_; }
    QProgressBar* Bar() const { return bar_; }
    QPushButton* CancelButton() const { return cancel_; }

private:
    void ShowNow();
    void Refresh();
    void RestoreCursor();

    const LanguageService& language_;
    ProgressState state_;
    QLabel* title_;
    QLabel* line1_;
    QLabel* line2_;
    QProgressBar* bar_;
    QPushButton* cancel_;
    bool waitCursor_ = false;
};

}  // namespace quarin
