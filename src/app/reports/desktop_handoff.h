#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QPrinter;
class QWidget;

namespace quarin::reports {

// What the output window asks of the desktop: start a helper program, open
// a file in its application, put text on the clipboard, let the user choose
// and set up a printer. The program uses the desktop's; tests record the
// calls instead.
struct DesktopHandoff {
    // Starts `program` detached with exactly these arguments (no shell).
    std::function<bool(const QString& program, const QStringList& arguments)> startProgram;
    std::function<bool(const QString& path)> openFile;
    std::function<void(const QString& text)> setClipboardText;
    // Points `printer` at the system's default printer.
    std::function<void(QPrinter& printer)> selectDefaultPrinter;
    // The system print dialog; false when cancelled.
    std::function<bool(QPrinter& printer, QWidget* parent)> askPrinter;
    // The system page set-up dialog.
    std::function<void(QPrinter& printer, QWidget* parent)> printerSetup;
    // The name of the system's default printer, for the info list.
    std::function<QString()> defaultPrinterName;
};

DesktopHandoff SystemDesktopHandoff();

}  // namespace quarin::reports
