#include "link/link_operation.h"

namespace quarin {

LinkOperation::LinkOperation(InstrumentLink& link) : link_(link) {
    // Inside the instrument dialog the operation is the dialog's; alone (the
    // command line, a test) this scope is its own.
    if (!link_.OperationRunning()) {
        own_.emplace(link_);
        usable_ = own_->Started();
    }
    if (usable_)
        link_.ClearLinkError();
}

LinkOperation::~LinkOperation() {
    if (!usable_)
        return;
    InstrumentDisplay& display = link_.Display();
    display.ProgressVisible = false;
    display.Status = QStringLiteral("-");
    link_.ClosePort();
    if (Failed()) {
        link_.State().CommFailed = link_.State().CommFailed || link_.LinkError();
        if (!reported_) {
            const Services& services = link_.GetServices();
            services.prompter.ShowError(
                failure_.value_or(services.Text(u"FormGer", u"@KOMMUNIKATIONSFEHLER")));
        }
    }
    link_.NotifyChanged();
}

void LinkOperation::Fail(const QString& text) {
    if (!failure_)
        failure_ = text;
}

}  // namespace quarin
