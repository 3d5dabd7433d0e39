#pragma once

#include <QString>
#include <QStringList>
#include <span>

namespace quarin {

// What the window translation does with a component of a kind: which keys it
// looks up (component name + suffix) and what each sets.
enum class ComponentKind {
    Grid,             // column i: name + two-digit i + "_T" sets the column title
    DropDown,         // item i: name + two-digit i + "_T" replaces the item
    Button,           // "_C" caption; "_H" hint (and hint display on)
    Captioned,        // check box, radio button, group box, label: "_C"
    TabPages,         // tab sheet: each page's name + "_C" sets its tab caption
    FileFilter,       // file-name edit, open and save dialogs: "_F"
    NavigatorButton,  // "_H" hint
    MenuEntry,        // "_C" caption unless the caption is "-"
};

// Maps a Qt class to the kinds it is translated as. The window walk and the
// language editor's harvest use this one table; a class not listed (and not
// derived from a listed one) is left alone. A component of several kinds is
// handled for each of them.
struct ComponentClassKinds {
    const char* className;
    std::span<const ComponentKind> kinds;
};

std::span<const ComponentClassKinds> ComponentClassTable();

// The keys a component of `kind` named `name` is looked up under. Indexed
// kinds give the key of item `index`.
QString CaptionKey(const QString& name);
QString HintKey(const QString& name);
QString FilterKey(const QString& name);
QString ItemKey(const QString& name, int index);
// The caption key of a window or frame itself.
QString WindowCaptionKey(const QString& windowName);

}  // namespace quarin
