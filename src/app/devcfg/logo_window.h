#pragma once

#include <QImage>

#include "app/link/linked_dialog.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace quarin {

struct WindowContext;
class WindowRegistry;

// "Logo for start screen" (FormEditLogo): a picture fitted to the
// instrument's 256 × 256 start screen and sent into its flash, or the logo
// erased. While a transfer runs only "Abbruch" can be pressed.
class LogoWindow final : public LinkedDialog {
    Q_OBJECT
public:
    LogoWindow(WindowContext& context, const LinkFactory& makeLink, QWidget* parent = nullptr);

    // Loads and fits a picture; false (after a message) when it cannot be read.
    bool LoadPicture(const QString& path);
    const QImage& Logo() const { return logo_; }

    void BtCopyClick();
    void BtSendenClick();
    void BtClearClick();
    void BtAbbruchClick() { abortRequested_ = true; }

protected:
    void UpdateControls() override;
    void reject() override;

private:
    QString Text(QStringView key) const;
    void Transfer(const QByteArray& buffer);

    WindowContext& context_;
    QImage logo_;
    bool abortRequested_ = false;
    bool transferring_ = false;
    QLabel* picture_ = nullptr;
    QLabel* info_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* load_ = nullptr;
    QPushButton* send_ = nullptr;
    QPushButton* clear_ = nullptr;
    QPushButton* abort_ = nullptr;
    QPushButton* close_ = nullptr;
};

void RegisterLogoWindow(WindowRegistry& registry);

}  // namespace quarin
