#pragma once

namespace quarin {

// What a waiting instrument exchange does between two looks at the port. The
// program processes pending events except user input, so windows repaint and
// nothing a user clicks starts a second operation; tests advance a fake clock.
class Pump {
public:
    virtual ~Pump() = default;
    virtual void PumpEvents() = 0;
};

// For headless runs without an event loop to serve.
class NoPump final : public Pump {
public:
    void PumpEvents() override {}
};

}  // namespace quarin
