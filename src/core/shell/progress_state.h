#pragma once

#include <QString>

namespace quarin {

// The numbers behind the progress window. Until a total is set the bar is a
// busy indicator: every text moves it one step on, wrapping at the scale.
class ProgressState {
public:
    void Start(const QString& title, bool cancellable);
    void SetText(const QString& text);
    // n < 0 advances by one.
    void SetPosition(int n);
    // 0 counts as 100.
    void SetTotal(int total);
    void Cancel() { cancelled_ = true; }

    QString Title() const { return title_; }
    QString Text() const { return text_; }
    bool Cancellable() const { return cancellable_; }
    bool Cancelled() const { return cancelled_; }
    int Scale() const { return scale_; }
    int Total() const { return total_; }
    int Position() const { return position_; }
    // What the bar shows: position modulo scale.
    int BarValue() const { return scale_ > 0 ? position_ % scale_ : 0; }

private:
    QString title_;
    QString text_;
    bool cancellable_ = false;
    bool cancelled_ = false;
    int scale_ = 100;
    int total_ = 0;
    int position_ = 1;
};

}  // namespace quarin
