/*
 * Processes pending Qt events on each call; input held back stays queued for later.
 */
#include "app/link/qt_event_pump.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace quarin {

void QtEventPump::PumpEvents() {
    QCoreApplication::processEvents(userInput_ ? QEventLoop::AllEvents
                                               : QEventLoop::ExcludeUserInputEvents);
}

}  // namespace quarin
