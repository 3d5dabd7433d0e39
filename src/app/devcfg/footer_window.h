#pragma once

#include <QStringList>
#include <array>

#include "app/link/linked_dialog.h"

class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace quarin {

struct WindowContext;
class WindowRegistry;

// "Drucker Fusstext" (FormPrintText): the lines the instrument's printer puts
// under every printout, read from and written to the instrument, aligned,
// previewed, and kept in footer files.
class FooterWindow final : public LinkedDialog {
    Q_OBJECT
public:
    FooterWindow(WindowContext& context, const LinkFactory& makeLink, bool readOnShow,
                 QWidget* parent = nullptr);

    QStringList Lines() const;
    void SetLines(const QStringList& lines);
    // Fields 6 to 10 are usable only for instruments that keep ten lines.
    void SetLineCount(int count);

    void BtRefreshClick();
    void BtSendClick();
    void Align(int alignment);
    void LoadFile();
    void SaveFile();

protected:
    void UpdateControls() override;
    void showEvent(QShowEvent* event) override;

private:
    QString Text(QStringView key) const;

    WindowContext& context_;
    bool readOnShow_;
    std::array<QLineEdit*, 10> fields_{};
    QWidget* preview_ = nullptr;
    QProgressBar* progress_ = nullptr;
    std::vector<QWidget*> controls_;
};

void RegisterFooterWindow(WindowRegistry& registry);

}  // namespace quarin
