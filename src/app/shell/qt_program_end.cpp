#include "app/shell/qt_program_end.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace quarin {

void QtProgramEnd::EndProgram(int exitCode) {
    if (requested_)
        return;
    requested_ = true;
    code_ = exitCode;
    QCoreApplication::exit(exitCode);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [exitCode] { QCoreApplication::exit(exitCode); },
        Qt::QueuedConnection);
}

}  // namespace quarin
