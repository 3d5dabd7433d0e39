/*
 * Holds a fixed table from Qt class names to the ways such a component is translated, and builds
 * text keys by adding a suffix to a component's name.
 */
#include "lang/component_kinds.h"

#include <array>

#include "base/text_helpers.h"

namespace quarin {
namespace {

// The table stores spans, which do not own their elements, so these arrays must last as long as
// the program.
constexpr std::array kGrid{ComponentKind::Grid};
constexpr std::array kDropDown{ComponentKind::DropDown};
constexpr std::array kButton{ComponentKind::Button};
constexpr std::array kCaptioned{ComponentKind::Captioned};
constexpr std::array kTabPages{ComponentKind::TabPages};
constexpr std::array kFileFilter{ComponentKind::FileFilter};
constexpr std::array kMenuEntry{ComponentKind::MenuEntry};
constexpr std::array kNavigator{ComponentKind::NavigatorButton};

// Most specific classes first: the walk takes the first class the object
// inherits from.
constexpr std::array<ComponentClassKinds, 15> kTable = {{
    {"QTableView", kGrid},
    {"QTreeView", kGrid},
    {"QComboBox", kDropDown},
    {"QPushButton", kButton},
    {"QToolButton", kButton},
    {"QCheckBox", kCaptioned},
    {"QRadioButton", kCaptioned},
    {"QGroupBox", kCaptioned},
    {"QLabel", kCaptioned},
    {"QTabWidget", kTabPages},
    {"quarin::FileNameEdit", kFileFilter},
    {"QFileDialog", kFileFilter},
    {"quarin::NavigatorButton", kNavigator},
    {"QMenu", kMenuEntry},
    {"QAction", kMenuEntry},
}};

}  // namespace

// The returned view refers to constant static data and stays valid.
std::span<const ComponentClassKinds> ComponentClassTable() {
    return kTable;
}

QString CaptionKey(const QString& name) {
    return name + QStringLiteral("_C");
}
QString HintKey(const QString& name) {
    return name + QStringLiteral("_H");
}
QString FilterKey(const QString& name) {
    return name + QStringLiteral("_F");
}
// The index is padded to two digits: "Grid" with index 3 gives "Grid03_T".
QString ItemKey(const QString& name, int index) {
    return name + ZeroPad(index, 2) + QStringLiteral("_T");
}
// Uses the suffix of CaptionKey, so a window and a component with equal names share one key.
QString WindowCaptionKey(const QString& windowName) {
    return windowName + QStringLiteral("_C");
}

}  // namespace quarin
