#include "app/shell/qt_program_end.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace quarin {

void QtProgramEnd::EndProgram(int exitCode) {
    // The first request decides the exit code.
    if (EndRequested())
        return;
    RecordingProgramEnd::EndProgram(exitCode);
    QCoreApplication::exit(exitCode);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [exitCode] { QCoreApplication::exit(exitCode); },
        Qt::QueuedConnection);
}

}  // namespace quarin
