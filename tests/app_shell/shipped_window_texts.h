#pragma once

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QSet>
#include <QStringList>
#include <QTabWidget>
#include <QTableView>
#include <QWidget>

#include <algorithm>

#include "lang/language_database_source.h"

namespace quarin::test {

// True when `widget` sits in a frame or window of its own below `root`:
// those translate under their own names.
// Menus pop up as windows of their own but translate with their owner.
inline bool InNestedFrame(const QObject* object, const QWidget* root) {
    for (const QObject* up = object->parent(); up && up != root; up = up->parent()) {
        const auto* widget = qobject_cast<const QWidget*>(up);
        if (widget && !qobject_cast<const QMenu*>(widget) &&
            (widget->isWindow() || widget->property("quarinFrame").toBool()))
            return true;
    }
    return false;
}

// The keys of a window's named buttons, check boxes, groups, labels, button
// hints, list entries and tab pages that have no row in the shipped language database:
// what would show through in German (or as a bare key) after translation.
// A widget that shows a text but has no name can never be translated: it is
// reported as "<unnamed Class: text>". Labels named "Value…" show data.
inline QStringList MissingWindowTexts(QWidget& window, const QString& windowName) {
    const std::unique_ptr<LanguageDatabaseSource> source =
        LanguageDatabaseSource::Open(QStringLiteral(QUARIN_STAGE_DIR "/sys/Quarin_lang_18.abs"));
    if (!source)
        return {QStringLiteral("<shipped language database missing>")};
    QStringList missing;
    // A frame takes its caption from the tab it is shown in, if any.
    if (window.isWindow() && !source->Find(windowName, windowName + QStringLiteral("_C")))
        missing << windowName + QStringLiteral("_C");
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (InNestedFrame(widget, &window) || widget->isWindow())
            continue;
        const QString name = widget->objectName();
        if (name.startsWith(QStringLiteral("qt_")))
            continue;
        const auto* label = qobject_cast<QLabel*>(widget);
        const auto* button = qobject_cast<QAbstractButton*>(widget);
        const auto* group = qobject_cast<QGroupBox*>(widget);
        // Qt's own little buttons (scroll arrows, the grid's corner) show no text.
        const QString text = label    ? label->text()
                             : button ? button->text()
                             : group  ? group->title()
                                      : QString();
        const bool hinted = button && !button->toolTip().isEmpty();
        // Place-holders such as "-" or "---" and symbols such as "✕" are no
        // words to translate.
        const bool words =
            std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); });
        if (name.isEmpty()) {
            if (words || hinted)
                missing << QStringLiteral("<unnamed %1: %2>")
                               .arg(QString::fromLatin1(widget->metaObject()->className()),
                                    text.isEmpty() ? button->toolTip() : text);
            continue;
        }
        // Labels named "Value…" show data (numbers, names) and have no row.
        // Buttons that show only a picture or a symbol need a hint instead.
        const bool captioned = (button && words) || group ||
                               (label && words && !name.startsWith(QStringLiteral("Value")));
        if (captioned && !source->Find(windowName, name + QStringLiteral("_C")))
            missing << name + QStringLiteral("_C");
        if (hinted && !source->Find(windowName, name + QStringLiteral("_H")))
            missing << name + QStringLiteral("_H");
        if (auto* combo = qobject_cast<QComboBox*>(widget); combo && !combo->isEditable()) {
            for (int i = 0; i < combo->count(); ++i) {
                const QString item = combo->itemText(i);
                const QString key = name + QStringLiteral("%1_T").arg(i, 2, 10, QLatin1Char('0'));
                if (std::any_of(item.begin(), item.end(), [](QChar c) { return c.isLetter(); }) &&
                    !source->Find(windowName, key))
                    missing << key;
            }
        }
        if (auto* tabs = qobject_cast<QTabWidget*>(widget)) {
            for (int i = 0; i < tabs->count(); ++i) {
                const QString page = tabs->widget(i)->objectName();
                if (page.isEmpty())
                    missing << QStringLiteral("<unnamed tab page: %1>").arg(tabs->tabText(i));
                else if (!source->Find(windowName, page + QStringLiteral("_C")))
                    missing << page + QStringLiteral("_C");
            }
        }
    }
    // Menu entries: the walk gives each named one its caption; a menu's own
    // entry in its parent takes the menu's title.
    QSet<const QAction*> menuEntries;
    for (const QMenu* menu : window.findChildren<QMenu*>())
        menuEntries.insert(menu->menuAction());
    for (QAction* action : window.findChildren<QAction*>()) {
        if (InNestedFrame(action, &window) || action->isSeparator() || menuEntries.contains(action))
            continue;
        const QString text = action->text();
        if (!std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); }))
            continue;
        const QString name = action->objectName();
        if (name.isEmpty())
            missing << QStringLiteral("<unnamed QAction: %1>").arg(text);
        else if (!source->Find(windowName, name + QStringLiteral("_C")))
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
        if (grid->objectName().isEmpty() || grid->model() == nullptr ||
            InNestedFrame(grid, &window))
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
