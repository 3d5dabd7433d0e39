#pragma once

#include <QString>
#include <functional>
#include <vector>

class QWidget;

namespace quarin {

class InstrumentLink;
struct WindowContext;

namespace db {
class Connection;
}

// The operation buttons of the instrument dialog besides "Info". Each
// operation lives in its own file and adds itself to the list in
// instrument_action_list.cpp; a button without an operation stays disabled.
enum class InstrumentButton {
    ReadOut,            // BtNeueUebernehmen
    FetchInspectors,    // BtPrueferHolen
    SetClock,           // BtUhr
    ClearMemory,        // BtLeeren
    SendInstallations,  // BtKundensenden
    SendInspectors,     // BtPrueferSenden
    ImportXml,          // BTXML
    ImportCloud,        // BtReadFromCloud
};

// What an operation gets: the dialog's link (its display is what the dialog
// shows), the program's context (null in tests that build the dialog
// alone) and the dialog as parent for file choices.
struct InstrumentActionContext {
    InstrumentLink& link;
    WindowContext* window;
    QWidget* dialog;
    // A file named on the command line, for the cloud import; empty when the
    // user pressed the button.
    QString startFile;
};

struct InstrumentAction {
    InstrumentButton button;
    // Runs inside the dialog's operation: the buttons are disabled and
    // closing is deferred until it returns. LinkError is clear at the start.
    std::function<void(InstrumentActionContext&)> run;
    // Whether the button is usable when the dialog is shown (the send buttons
    // need marked rows in an open view); empty means always.
    std::function<bool(const InstrumentActionContext&)> available;
};

// The program's main database for an operation; null when none is open (or
// in tests that build the dialog alone).
db::Connection* ActionDatabase(const InstrumentActionContext& context);
// An `available` for operations that need the main database.
bool ActionDatabaseOpen(const InstrumentActionContext& context);

// All operations of the program, in one explicit list.
std::vector<InstrumentAction> AllInstrumentActions();

}  // namespace quarin
