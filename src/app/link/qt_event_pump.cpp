#include "app/link/qt_event_pump.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace quarin {

void QtEventPump::PumpEvents() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace quarin
