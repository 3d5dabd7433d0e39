#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace quarin {

struct WindowContext;

// "Programminfo" (FormAbout): product, maker, website and version; "Details"
// shows where the program keeps its files.
class ProgramInfoWindow final : public QDialog {
    Q_OBJECT
public:
    ProgramInfoWindow(WindowContext& context, const QString& website, QWidget* parent = nullptr);

    void ToggleDetails();
    bool DetailsShown() const;
    QString DetailsText() const;

private:
    WindowContext& context_;
    QPlainTextEdit* details_ = nullptr;
    QPushButton* explore_ = nullptr;
};

}  // namespace quarin
