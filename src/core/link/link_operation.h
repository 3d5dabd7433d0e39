#pragma once

#include <QString>
#include <optional>

#include "link/instrument_link.h"

namespace quarin {

// The scope of one operation on the instrument. On entry it takes the link
// for this operation (unless the instrument dialog already holds it) and
// clears the link error; on exit it hides the progress, resets the status
// line, closes the port and shows the failure text once: the text given to
// Fail(), else the communication error when the link failed. A failure the
// operation already reported itself (the identification does) is marked with
// Reported() so that the user sees it once.
class LinkOperation {
public:
    explicit LinkOperation(InstrumentLink& link);
    ~LinkOperation();
    LinkOperation(const LinkOperation&) = delete;
    LinkOperation& operator=(const LinkOperation&) = delete;

    InstrumentLink& Link() { return link_; }
    // False when another operation (not the dialog's) is already running;
    // the caller must then leave the link alone.
    bool Usable() const { return usable_; }

    // The operation failed with this message (the first one given is kept).
    void Fail(const QString& text);
    // The failure was shown already; nothing more is shown on exit.
    void Reported() { reported_ = true; }
    // Whether the operation ends in failure (given or through the link).
    bool Failed() const { return failure_.has_value() || link_.LinkError(); }

private:
    InstrumentLink& link_;
    std::optional<InstrumentLink::Operation> own_;
    bool usable_ = true;
    bool reported_ = false;
    std::optional<QString> failure_;
};

}  // namespace quarin
