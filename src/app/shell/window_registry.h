#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace quarin {

struct WindowContext;

// The buttons and menu entries of the main window that open a view or a
// dialog. An entry is enabled once a window has registered for it.
enum class WindowEntry {
    Customers,          // BtCustomer
    Measurements,       // BtMeasurements
    Inspectors,         // BtInspector
    InstrumentDialog,   // BtGetData
    Sync,               // BtAbgleich
    ProgramInfo,        // Info → Programminfo
    Update,             // Info → Update
    FirmwareUpdater,    // Info → Firmware Updater
    LoginTable,         // Konfiguration → Anmeldung
    CompanyData,        // Konfiguration → Firmendaten
    SystemSettings,     // Konfiguration → Systemeinstellungen
    InstrumentLogo,     // Konfiguration → Gerät → Logo im Gerät
    FooterText,         // Konfiguration → Gerät → Drucker Fusstext im Messgerät
    Checklists,         // Konfiguration → Gerät → Checklisten
    DatabaseManager,    // Konfiguration → Datenbank Manager
    TemplateProcessor,  // Konfiguration → Prozess
    Diagnosis,          // Konfiguration → Diagnose (hidden)
    LanguageEditor,     // Konfiguration → Sprachverwaltung
    DataTakeover,       // Datenverwaltung → Datenübernahme
    ImportExport,       // Datenverwaltung → Import / Export
};

enum class WindowKind {
    TabView,      // a frame in a closable workspace tab, one instance at a time
    ModalDialog,  // a QDialog run modally over the main window
    ToolWindow,   // a window of its own beside the main window, one at a time, not blocking
};

struct WindowRegistration {
    WindowEntry entry;
    // The window name: object name of the widget and window of its texts
    // ("FormMDat", "FrameMess", "FormGer", ...).
    QString name;
    WindowKind kind;
    // Makes the widget. A tab view's widget is reparented into its tab; a
    // dialog's must be a QDialog. The main window names it, translates it
    // and shows it.
    std::function<std::unique_ptr<QWidget>(WindowContext&)> create;
};

// Optional abilities of a registered widget, found by dynamic_cast.
class StartCustomerTarget {
public:
    virtual ~StartCustomerTarget() = default;
    // After start-up or a second start with "/K…" (and "/A…").
    virtual void ShowStartCustomer(const QString& customerNr, const QString& installationNr) = 0;
};
// The rows a view has marked, in the order the user marked them: what the
// instrument dialog sends. Empty when none is marked.
class MarkedInstallationsSource {
public:
    virtual ~MarkedInstallationsSource() = default;
    virtual std::vector<std::int64_t> MarkedInstallationIds() const = 0;  // `AID`s
};
class MarkedInspectorsSource {
public:
    virtual ~MarkedInspectorsSource() = default;
    virtual std::vector<std::int64_t> MarkedInspectorRowIds() const = 0;  // `Pruefer` rows
};
// The language editor: opened at the window whose texts are to be edited.
class WindowSelectTarget {
public:
    virtual ~WindowSelectTarget() = default;
    virtual void SelectWindow(const QString& windowName) = 0;
};
// A view that must be asked before it goes (an entry left half done). Every
// way out asks it: the view's own close button, the close button of its tab
// and the end of the program.
class CloseGuard {
public:
    virtual ~CloseGuard() = default;
    // Asks what it needs to ask and tidies up; false keeps the view open.
    virtual bool MayClose() = 0;
};
class StartFileTarget {
public:
    virtual ~StartFileTarget() = default;
    // Called right before the dialog runs modally: start the import from a
    // zero timer so it runs inside the dialog's loop.
    virtual void ImportStartFile(const QString& path) = 0;
};

class WindowRegistry {
public:
    // A later registration of the same entry replaces the earlier one.
    void Register(WindowRegistration registration);
    const WindowRegistration* Find(WindowEntry entry) const;

    // Work of start step 16 (the report template processor attaches the
    // system database), run when the main database is available.
    void AddStartHook(std::function<void(WindowContext&)> hook);
    const std::vector<std::function<void(WindowContext&)>>& StartHooks() const { return hooks_; }

private:
    std::vector<WindowRegistration> registrations_;
    std::vector<std::function<void(WindowContext&)>> hooks_;
};

// Every window of the program registers here, one line each, in
// window_registrations.cpp (an explicit list survives static linking).
void RegisterAllWindows(WindowRegistry& registry);

}  // namespace quarin
