#pragma once

#include <QBoxLayout>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace quarin {

// Widgets with the object name their translation keys are made of.
template <typename W>
W* Named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

inline QPushButton* NamedButton(QWidget* parent, const char* name, const QString& caption) {
    return Named(new QPushButton(caption, parent), name);
}
inline QLabel* NamedLabel(QWidget* parent, const char* name, const QString& caption) {
    return Named(new QLabel(caption, parent), name);
}
inline QCheckBox* NamedCheck(QWidget* parent, const char* name, const QString& caption) {
    return Named(new QCheckBox(caption, parent), name);
}
inline QLineEdit* NamedEdit(QWidget* parent, const char* name, int maxLength = 0) {
    auto* edit = Named(new QLineEdit(parent), name);
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    return edit;
}

// The "OK" / "Abbrechen" row at the foot of a settings window.
struct OkCancelButtons {
    QPushButton* ok;
    QPushButton* cancel;
};
// With a help topic, a "Hilfe" button at the left opens it.
inline OkCancelButtons AddOkCancelRow(QWidget* parent, QBoxLayout* layout,
                                      QPushButton** help = nullptr) {
    auto* row = new QHBoxLayout;
    if (help) {
        *help = NamedButton(parent, "BtHelp", QStringLiteral("Hilfe"));
        row->addWidget(*help);
    }
    row->addStretch();
    OkCancelButtons buttons{NamedButton(parent, "BtOK", QStringLiteral("OK")),
                            NamedButton(parent, "BtCancel", QStringLiteral("Abbrechen"))};
    buttons.ok->setDefault(true);
    row->addWidget(buttons.ok);
    row->addWidget(buttons.cancel);
    layout->addLayout(row);
    return buttons;
}

}  // namespace quarin
