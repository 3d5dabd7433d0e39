#pragma once

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QStringList>
#include <QTableView>
#include <QWidget>

#include "lang/language_database_source.h"

namespace quarin::test {

// The keys of a window's named buttons, check boxes, groups and labels that
// have no row in the shipped language database: what would show through in
// German (or as a bare key) after translation.
inline QStringList MissingWindowTexts(QWidget& window, const QString& windowName) {
    const std::unique_ptr<LanguageDatabaseSource> source =
        LanguageDatabaseSource::Open(QStringLiteral(QUARIN_STAGE_DIR "/sys/Quarin_lang_18.abs"));
    if (!source)
        return {QStringLiteral("<shipped language database missing>")};
    QStringList missing;
    if (!source->Find(windowName, windowName + QStringLiteral("_C")))
        missing << windowName + QStringLiteral("_C");
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        const QString name = widget->objectName();
        if (name.isEmpty() || name.startsWith(QStringLiteral("qt_")))
            continue;
        const auto* label = qobject_cast<QLabel*>(widget);
        const bool captioned = qobject_cast<QAbstractButton*>(widget) ||
                               qobject_cast<QGroupBox*>(widget) ||
                               (label && !label->text().isEmpty());
        if (captioned && !source->Find(windowName, name + QStringLiteral("_C")))
            missing << name + QStringLiteral("_C");
    }
    return missing;
}

// The column-title keys (grid name, two-digit column, "_T") of a window's
// named grids that have no row in the shipped language database.
inline QStringList MissingColumnTitles(QWidget& window, const QString& windowName) {
    const std::unique_ptr<LanguageDatabaseSource> source =
        LanguageDatabaseSource::Open(QStringLiteral(QUARIN_STAGE_DIR "/sys/Quarin_lang_18.abs"));
    if (!source)
        return {QStringLiteral("<shipped language database missing>")};
    QStringList missing;
    for (QTableView* grid : window.findChildren<QTableView*>()) {
        if (grid->objectName().isEmpty() || grid->model() == nullptr)
            continue;
        for (int column = 0; column < grid->model()->columnCount(); ++column) {
            const QString key =
                grid->objectName() + QStringLiteral("%1_T").arg(column, 2, 10, QLatin1Char('0'));
            if (!source->Find(windowName, key))
                missing << key;
        }
    }
    return missing;
}

// Which of `keys` have no row under `windowName`.
inline QStringList MissingKeys(const QString& windowName, const QStringList& keys) {
    const std::unique_ptr<LanguageDatabaseSource> source =
        LanguageDatabaseSource::Open(QStringLiteral(QUARIN_STAGE_DIR "/sys/Quarin_lang_18.abs"));
    QStringList missing;
    for (const QString& key : keys) {
        if (!source || !source->Find(windowName, key))
            missing << key;
    }
    return missing;
}

}  // namespace quarin::test
