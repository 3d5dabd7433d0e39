/*
 * Puts stored texts into the widgets of a window or frame. The public functions check that
 * translation is on, find the root by object name if needed, and start a Walker, which goes
 * through the object tree, matches each named object to a row of the component table and applies
 * the texts for that row's kinds. A lookup without a result leaves the widget as it is. Frames are
 * told apart by a dynamic property on the widget, so a container must be marked before its parent
 * window is translated, or its components are looked up under the parent's name.
 */
#include "app/lang/window_translation.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QMenu>
#include <QTabWidget>
#include <QTableView>
#include <QTreeView>
#include <QWidget>

#include "lang/component_kinds.h"
#include "lang/language_service.h"

namespace quarin {
namespace {

constexpr char kFrameProperty[] = "quarinFrame";

// Qt widgets break lines at "\n"; stored texts give CR, LF or CR LF.
QString ForWidget(const QString& text) {
    // CR LF has to be replaced first: "a\r\nb" becomes "a\nb", while replacing single CRs first
    // would leave two line breaks.
    QString out = text;
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(u'\r', u'\n');
    return out;
}

// Works for one window name and one call; the service is held by reference and must outlive it.
class Walker {
public:
    Walker(const LanguageService& service, QString window)
        : service_(service), window_(std::move(window)) {}

    // The frame test in WalkChildren applies to children only, so a frame passed as root is
    // translated, but without a caption of its own.
    void Translate(QWidget* root) {
        if (root->isWindow() && !IsFrame(root)) {
            if (auto text = Text(WindowCaptionKey(window_)))
                root->setWindowTitle(*text);
        }
        WalkChildren(root);
    }

private:
    // An empty result means there is no text for the key; the callers then skip the setter. Line
    // breaks are adapted here, so the setters receive text ready for display.
    std::optional<QString> Text(const QString& key) const {
        auto text = service_.WindowText(window_, key);
        if (text)
            *text = ForWidget(*text);
        return text;
    }

    void WalkChildren(QObject* parent) {
        for (QObject* child : parent->children()) {
            auto* widget = qobject_cast<QWidget*>(child);
            // Nested windows and frames translate under their own names.
            if (widget && (IsFrame(widget) || widget->isWindow()) && !qobject_cast<QMenu*>(widget))
                continue;
            Apply(child);
            // Runs whether or not Apply found a match, so components inside unnamed containers are
            // reached.
            WalkChildren(child);
        }
    }

    void Apply(QObject* object) {
        const QString name = object->objectName();
        if (name.isEmpty())
            return;
        for (const ComponentClassKinds& entry : ComponentClassTable()) {
            if (!object->inherits(entry.className))
                continue;
            for (ComponentKind kind : entry.kinds)
                ApplyKind(object, name, kind);
            // Stops at the first matching row; later rows for a base class are not applied as
            // well.
            return;
        }
    }

    void ApplyKind(QObject* object, const QString& name, ComponentKind kind) {
        switch (kind) {
            case ComponentKind::Grid:
                ApplyGrid(qobject_cast<QAbstractItemView*>(object), name);
                break;
            case ComponentKind::DropDown:
                if (auto* combo = qobject_cast<QComboBox*>(object)) {
                    for (int i = 0; i < combo->count(); ++i) {
                        // Replaces the text in place, which keeps the selected index and the
                        // items' data. Stored texts beyond the last item are not looked up.
                        if (auto text = Text(ItemKey(name, i)))
                            combo->setItemText(i, *text);
                    }
                }
                break;
            case ComponentKind::Button:
                if (auto text = Text(CaptionKey(name)))
                    object->setProperty("text", *text);
                // Looked up apart from the caption, so a button can get a new hint and keep its
                // caption, or the reverse.
                if (auto hint = Text(HintKey(name)))
                    object->setProperty("toolTip", *hint);
                break;
            case ComponentKind::Captioned:
                if (auto text = Text(CaptionKey(name))) {
                    // Group boxes carry a title, the other kinds a text.
                    const bool hasTitle = object->metaObject()->indexOfProperty("title") >= 0;
                    object->setProperty(hasTitle ? "title" : "text", *text);
                }
                break;
            case ComponentKind::TabPages:
                if (auto* tabs = qobject_cast<QTabWidget*>(object)) {
                    for (int i = 0; i < tabs->count(); ++i) {
                        const QString page = tabs->widget(i)->objectName();
                        // Without an object name there is no key to look up, so the tab keeps its
                        // text.
                        if (page.isEmpty())
                            continue;
                        if (auto text = Text(CaptionKey(page)))
                            tabs->setTabText(i, *text);
                    }
                }
                break;
            case ComponentKind::FileFilter:
                if (auto text = Text(FilterKey(name))) {
                    if (auto* dialog = qobject_cast<QFileDialog*>(object)) {
                        // Splits the text at ";;" into separate filters, the form in which the
                        // harvest joins them.
                        dialog->setNameFilter(*text);
                    } else {
                        object->setProperty("filter", *text);
                    }
                }
                break;
            case ComponentKind::NavigatorButton:
                if (auto hint = Text(HintKey(name)))
                    object->setProperty("toolTip", *hint);
                break;
            case ComponentKind::MenuEntry:
                if (auto* menu = qobject_cast<QMenu*>(object)) {
                    if (auto text = Text(CaptionKey(name)))
                        menu->setTitle(*text);
                } else if (auto* action = qobject_cast<QAction*>(object)) {
                    // Separators and "-" entries are only dividing lines; the harvest leaves them
                    // out as well.
                    if (action->isSeparator() || action->text() == QStringLiteral("-"))
                        break;
                    if (auto text = Text(CaptionKey(name)))
                        action->setText(*text);
                }
                break;
        }
    }

    void ApplyGrid(QAbstractItemView* view, const QString& name) {
        // The view is null when the object is no item view; without a model there are no headings
        // to set.
        if (!view || !view->model())
            return;
        QAbstractItemModel* model = view->model();
        for (int i = 0; i < model->columnCount(); ++i) {
            // The heading is stored in the model, so other views of the same model show it too. A
            // model that does not support this returns false and keeps its heading.
            if (auto text = Text(ItemKey(name, i)))
                model->setHeaderData(i, Qt::Horizontal, *text);
        }
    }

    const LanguageService& service_;
    QString window_;
};

}  // namespace

// Looks in two passes: a top-level widget of that name wins over a frame, even if the frame sits
// in a window that comes earlier in the list. Other nested widgets of that name are passed over,
// since only frames have texts under their own name.
QWidget* FindWindowOrFrame(const QString& componentName) {
    const QWidgetList tops = QApplication::topLevelWidgets();
    for (QWidget* top : tops) {
        if (top->objectName().compare(componentName, Qt::CaseInsensitive) == 0)
            return top;
    }
    for (QWidget* top : tops) {
        const auto descendants = top->findChildren<QWidget*>();
        for (QWidget* widget : descendants) {
            if (IsFrame(widget) &&
                widget->objectName().compare(componentName, Qt::CaseInsensitive) == 0)
                return widget;
        }
    }
    return nullptr;
}

void MarkAsFrame(QWidget* widget) {
    widget->setProperty(kFrameProperty, true);
}

// A widget that was never marked has no such property; the invalid value reads as false.
bool IsFrame(const QWidget* widget) {
    return widget->property(kFrameProperty).toBool();
}

void TranslateWidgetTree(const LanguageService& service, QWidget* root, const QString& windowName) {
    if (!root || !service.Enabled() || windowName.isEmpty())
        return;
    Walker(service, windowName).Translate(root);
}

// The two names may differ, so one set of stored texts can serve a component with another object
// name. TranslateWindow is the case where both are the same.
void TranslateWindowAs(const LanguageService& service, const QString& windowName,
                       const QString& componentName) {
    if (!service.Enabled() || windowName.isEmpty() || componentName.isEmpty())
        return;
    QWidget* root = FindWindowOrFrame(componentName);
    if (!root)
        return;
    TranslateWidgetTree(service, root, windowName);
}

void TranslateWindow(const LanguageService& service, const QString& name) {
    TranslateWindowAs(service, name, name);
}

}  // namespace quarin
