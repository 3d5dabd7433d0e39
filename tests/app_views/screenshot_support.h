#pragma once

#include <QApplication>
#include <QDir>
#include <QString>
#include <QWidget>
#include <memory>

#include "../app_shell/shell_fixture.h"
#include "app/shell/window_context.h"
#include "base/services.h"
#include "lang/language_database_source.h"
#include "lang/language_service.h"

namespace quarin::test {

// Where screenshots go: QUARIN_SCREENSHOT_DIR when it names a folder (under
// xvfb-run with QT_QPA_PLATFORM=xcb), else "screenshots" beside the test.
inline QString ScreenshotFolder() {
    QString folder = qEnvironmentVariable("QUARIN_SCREENSHOT_DIR");
    if (folder.isEmpty())
        folder = QDir::current().filePath(QStringLiteral("screenshots"));
    QDir().mkpath(folder);
    return folder;
}

// The shipped texts in one language, as the program shows them.
inline std::unique_ptr<LanguageService> ShippedLanguage(const QString& code) {
    auto service = std::make_unique<LanguageService>([] {
        return LanguageDatabaseSource::Open(
            QStringLiteral(QUARIN_STAGE_DIR "/sys/Quarin_lang_18.abs"));
    });
    service->Enable();
    service->SetLanguage(code);
    return service;
}

// Lets the widget settle, then saves its picture as `name` in `folder`.
inline bool SaveScreenshot(QWidget& widget, const QString& folder, const QString& name) {
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    return widget.grab().save(QDir(folder).filePath(name));
}

// A window context whose texts are the shipped German ones, the rest taken
// from the test's fixture: views built on it look as the program shows them.
class ShippedContext {
public:
    ShippedContext(ShellFixture& fixture, Workspace& workspace)
        : language_(ShippedLanguage(QStringLiteral("DE"))),
          services_{fixture.prompter, *language_,    fixture.progress,
                    fixture.log,      fixture.clock, fixture.end},
          context_{fixture.config, services_, *language_, fixture.data, workspace} {}

    LanguageService& Language() { return *language_; }
    WindowContext& Context() { return context_; }

private:
    std::unique_ptr<LanguageService> language_;
    Services services_;
    WindowContext context_;
};

}  // namespace quarin::test
