#pragma once

#include <QDir>
#include <QString>
#include <memory>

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

}  // namespace quarin::test
