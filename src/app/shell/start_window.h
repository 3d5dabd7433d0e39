#pragma once

#include <QTimer>
#include <QWidget>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quarin {

class LanguageService;
class StartSequence;
struct GlobalConfig;

// The start window "FormStart": a borderless splash that runs the start
// steps from its 50 ms timer and hosts the log-in panel.
class StartWindow final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTickMs = 50;

    StartWindow(const GlobalConfig& config, const LanguageService& language,
                QWidget* parent = nullptr);

    // The sequence the timer drives (owned by the caller).
    void SetSequence(StartSequence* sequence) { sequence_ = sequence; }
    // Enables the timer; the steps then run by themselves.
    void Run();
    // One tick, as the timer does it (tests drive the steps with it).
    void Tick();

    void ShowLoginPanel();
    void HideLoginPanel();
    bool LoginPanelVisible() const;
    QLineEdit* NameField() const { return name_; }
    QLineEdit* PasswordField() const { return password_; }
    QPushButton* LoginOkButton() const { return ok_; }
    QPushButton* LoginCancelButton() const { return cancel_; }
    int StripWidth() const;
    QTimer& Timer() { return timer_; }

protected:
    // Closing the window while the log-in waits counts as Cancel: there is
    // no way past the log-in but through it.
    void closeEvent(QCloseEvent* event) override;

private:
    void SubmitLogin();

    const LanguageService& language_;
    StartSequence* sequence_ = nullptr;
    QTimer timer_;
    QFrame* strip_;
    QFrame* loginPanel_;
    QLabel* nameLabel_;
    QLabel* passwordLabel_;
    QLineEdit* name_;
    QLineEdit* password_;
    QPushButton* ok_;
    QPushButton* cancel_;
};

}  // namespace quarin
