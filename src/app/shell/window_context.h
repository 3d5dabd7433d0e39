#pragma once

#include <QString>

#include "app/shell/window_registry.h"

class QWidget;

namespace quarin {

struct GlobalConfig;
struct Services;
class LanguageService;
class DataModule;

// The main window's workspace as the views see it.
class Workspace {
public:
    virtual ~Workspace() = default;
    // Puts a view into a new tab and makes it the active one.
    virtual void ShowInTab(QWidget* view, const QString& caption) = 0;
    virtual void ActivateTab(QWidget* view) = 0;
    // Opens the view or dialog of an entry (or brings its tab to the front);
    // false when none is registered or the data it needs is unavailable.
    virtual bool Open(WindowEntry entry) = 0;
    // The open view of an entry, null when it is not open.
    virtual QWidget* FindView(WindowEntry entry) const = 0;
    // Whether any view has a workspace tab.
    virtual bool AnyViewOpen() const = 0;
    // Closes a view as its tab's close button does: a CloseGuard view is
    // asked first and may stay; true when the view is on its way out.
    virtual bool CloseView(QWidget* view) = 0;
    // Takes a closed view out of the workspace; it is freed on the next tick.
    virtual void ReleaseTab(QWidget* view) = 0;
    virtual void OpenHelpTopic(int topic) = 0;
    virtual void SetStatusText(const QString& text) = 0;
    // The silent update check found a newer version; the update window is
    // shown once start-up is through.
    virtual void ReportUpdateAvailable() = 0;
    // Runs the start sequence again (the database manager, after it switched
    // to another main database or created one): the databases are closed,
    // the folders read anew and a new start window runs the steps.
    virtual void RunStartAgain() = 0;
};

// Everything a window needs from the program; handed to every factory.
struct WindowContext {
    GlobalConfig& config;
    const Services& services;
    LanguageService& language;
    DataModule& data;
    Workspace& workspace;
};

}  // namespace quarin
