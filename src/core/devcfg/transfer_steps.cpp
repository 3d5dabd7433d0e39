/*
 * Both steps tell the operation through Reported() that a failure has been dealt with: the first
 * after a failed open, the second once the time-out text was shown.
 */
#include "devcfg/transfer_steps.h"

#include "link/instrument_link.h"
#include "link/link_operation.h"

namespace quarin::devcfg {

bool OpenInstrumentPort(LinkOperation& operation) {
    if (operation.Link().OpenInstrumentPort())
        return true;
    operation.Reported();
    return false;
}

void ReportTimeout(LinkOperation& operation, QStringView window) {
    InstrumentLink& link = operation.Link();
    if (!link.LinkError())
        return;
    link.GetServices().prompter.ShowInfo(link.GetServices().Text(window, u"@TIMEOUT"));
    operation.Reported();
}

}  // namespace quarin::devcfg
