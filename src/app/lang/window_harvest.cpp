/*
 * Collects the translatable texts of a window as key and text pairs. Walk goes depth first through
 * the object tree, finds each named object's class in the component table and hands its kinds to
 * HarvestKind, which builds the keys and reads the texts; Add decides what is kept. Keys, skipped
 * subtrees and class matching mirror the walk in window_translation.cpp, and the two must change
 * together, or a harvested text would not find its component again.
 */
#include "app/lang/window_harvest.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QMenu>
#include <QTabWidget>
#include <QWidget>

#include "app/lang/window_translation.h"
#include "lang/component_kinds.h"

namespace quarin {
namespace {

using Texts = std::vector<std::pair<QString, QString>>;

// The first text under a key wins. Letter case is ignored, so after "Button1" a later "BUTTON1" is
// dropped. With `evenEmpty` an empty text still gets its entry, so the key is known although it
// has no text yet.
void Add(Texts& out, const QString& key, const QString& text, bool evenEmpty) {
    if (!evenEmpty && text.isEmpty())
        return;
    for (const auto& [known, value] : out) {
        if (known.compare(key, Qt::CaseInsensitive) == 0)
            return;
    }
    out.emplace_back(key, text);
}

void HarvestKind(Texts& out, QObject* object, const QString& name, ComponentKind kind) {
    switch (kind) {
        case ComponentKind::Grid:
            if (auto* view = qobject_cast<QAbstractItemView*>(object); view && view->model()) {
                // Columns count from 0, so a grid with three columns gives item keys 0, 1 and 2.
                for (int i = 0; i < view->model()->columnCount(); ++i)
                    Add(out, ItemKey(name, i),
                        view->model()->headerData(i, Qt::Horizontal).toString(), true);
            }
            break;
        case ComponentKind::DropDown:
            if (auto* combo = qobject_cast<QComboBox*>(object)) {
                for (int i = 0; i < combo->count(); ++i)
                    Add(out, ItemKey(name, i), combo->itemText(i), true);
            }
            break;
        case ComponentKind::Button:
            Add(out, CaptionKey(name), object->property("text").toString(), true);
            Add(out, HintKey(name), object->property("toolTip").toString(), false);
            break;
        case ComponentKind::Captioned: {
            // indexOfProperty gives -1 for a class without a title, such as a label, whose "text"
            // is read instead.
            const bool hasTitle = object->metaObject()->indexOfProperty("title") >= 0;
            Add(out, CaptionKey(name), object->property(hasTitle ? "title" : "text").toString(),
                true);
            break;
        }
        case ComponentKind::TabPages:
            if (auto* tabs = qobject_cast<QTabWidget*>(object)) {
                for (int i = 0; i < tabs->count(); ++i) {
                    // Keyed by the page's object name, not its position, so moving a tab does not
                    // shift its text to another page.
                    const QString page = tabs->widget(i)->objectName();
                    if (!page.isEmpty())
                        Add(out, CaptionKey(page), tabs->tabText(i), true);
                }
            }
            break;
        case ComponentKind::FileFilter:
            if (auto* dialog = qobject_cast<QFileDialog*>(object))
                Add(out, FilterKey(name), dialog->nameFilters().join(QStringLiteral(";;")), false);
            else
                Add(out, FilterKey(name), object->property("filter").toString(), false);
            break;
        case ComponentKind::NavigatorButton:
            Add(out, HintKey(name), object->property("toolTip").toString(), false);
            break;
        case ComponentKind::MenuEntry:
            if (auto* menu = qobject_cast<QMenu*>(object)) {
                Add(out, CaptionKey(name), menu->title(), true);
            } else if (auto* action = qobject_cast<QAction*>(object)) {
                if (!action->isSeparator() && action->text() != QStringLiteral("-"))
                    Add(out, CaptionKey(name), action->text(), true);
            }
            break;
    }
}

void Walk(Texts& out, QObject* parent) {
    for (QObject* child : parent->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        // A QMenu is a popup and so counts as a window, but its entries belong to this one; hence
        // the exception.
        if (widget && (IsFrame(widget) || widget->isWindow()) && !qobject_cast<QMenu*>(widget))
            continue;
        const QString name = child->objectName();
        if (!name.isEmpty()) {
            for (const ComponentClassKinds& entry : ComponentClassTable()) {
                if (!child->inherits(entry.className))
                    continue;
                for (ComponentKind kind : entry.kinds)
                    HarvestKind(out, child, name, kind);
                // Only the first matching row counts. As inherits() also accepts base classes, a
                // derived class must stand before its base in the table.
                break;
            }
        }
        // Descends from unnamed or unlisted objects too, since they can contain named components.
        Walk(out, child);
    }
}

}  // namespace

Texts HarvestWindowTexts(QWidget* root, const QString& windowName) {
    Texts out;
    if (!root)
        return out;
    if (root->isWindow() && !IsFrame(root))
        Add(out, WindowCaptionKey(windowName), root->windowTitle(), true);
    Walk(out, root);
    return out;
}

}  // namespace quarin
