#pragma once

#include "link/pump.h"

namespace quarin {

// Keeps the program alive while an exchange waits: windows repaint and
// timers fire, but clicks and keys wait until the exchange is over, so no
// second operation can start in the middle of one. A window whose only
// enabled control during its operation is "Abbruch" lets input through, so
// that button can be pressed.
class QtEventPump final : public Pump {
public:
    void PumpEvents() override;
    void SetUserInput(bool on) { userInput_ = on; }

private:
    bool userInput_ = false;
};

}  // namespace quarin
