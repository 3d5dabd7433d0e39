/*
 * Implements the desktop calls with Qt, one lambda for each member of DesktopHandoff. The lambdas
 * capture nothing, so the returned struct can be copied and kept without lifetime concerns.
 */
#include "app/reports/desktop_handoff.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QUrl>

namespace quarin::reports {

DesktopHandoff SystemDesktopHandoff() {
    DesktopHandoff handoff;
    // True means that the program was started; its exit code is not awaited.
    handoff.startProgram = [](const QString& program, const QStringList& arguments) {
        return QProcess::startDetached(program, arguments);
    };
    handoff.openFile = [](const QString& path) {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    };
    handoff.setClipboardText = [](const QString& text) {
        if (QClipboard* clipboard = QGuiApplication::clipboard())
            clipboard->setText(text);
    };
    handoff.selectDefaultPrinter = [](QPrinter& printer) {
        printer.setPrinterName(QPrinterInfo::defaultPrinterName());
    };
    // The dialog works on the caller's printer, so accepted choices are found there afterwards.
    handoff.askPrinter = [](QPrinter& printer, QWidget* parent) {
        QPrintDialog dialog(&printer, parent);
        return dialog.exec() == QDialog::Accepted;
    };
    // Unlike askPrinter, this does not tell the caller whether the user cancelled.
    handoff.printerSetup = [](QPrinter& printer, QWidget* parent) {
        QPageSetupDialog dialog(&printer, parent);
        dialog.exec();
    };
    handoff.defaultPrinterName = [] { return QPrinterInfo::defaultPrinterName(); };
    return handoff;
}

}  // namespace quarin::reports
