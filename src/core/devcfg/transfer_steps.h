#pragma once

#include <QStringView>

namespace quarin {

class LinkOperation;

namespace devcfg {

// Opens the instrument's port for an operation. Without an instrument there
// is nothing more to say (the port finder showed what it found), so a
// failure leaves the operation reported.
bool OpenInstrumentPort(LinkOperation& operation);

// A failed exchange is shown as the time-out it is ("@TIMEOUT" of the
// window `window`); the operation's own message is not shown on top of it.
// Nothing is shown while the link has no error.
void ReportTimeout(LinkOperation& operation, QStringView window);

}  // namespace devcfg
}  // namespace quarin
