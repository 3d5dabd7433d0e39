/*
 * Resets and advances the counters from which BarValue works out the bar.
 */
#include "shell/progress_state.h"

namespace quarin {

void ProgressState::Start(const QString& title, bool cancellable) {
    title_ = title;
    text_.clear();
    cancellable_ = cancellable;
    cancelled_ = false;
    scale_ = 100;
    total_ = 0;
    position_ = 1;
}

void ProgressState::SetText(const QString& text) {
    text_ = text;
    if (total_ == 0)
        ++position_;
}

void ProgressState::SetPosition(int n) {
    position_ = n < 0 ? position_ + 1 : n;
}

void ProgressState::SetTotal(int total) {
    total_ = total == 0 ? 100 : total;
    // position_ is left alone, so a total set midway goes on from the steps already counted.
    scale_ = total_;
}

}  // namespace quarin
