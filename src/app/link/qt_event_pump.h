#pragma once

#include "link/pump.h"

namespace quarin {

// Keeps the program alive while an exchange waits: windows repaint and
// timers fire, but clicks and keys wait until the exchange is over, so no
// second operation can start in the middle of one.
class QtEventPump final : public Pump {
public:
    void PumpEvents() override;
};

}  // namespace quarin
