#pragma once

#include <QDialog>
#include <QStringList>
#include <array>

#include "shell/notice_markup.h"

class QPushButton;

namespace quarin {

class LanguageService;

// Text sizes as the notice window's font measures them.
class WidgetTextMetrics final : public TextMetrics {
public:
    explicit WidgetTextMetrics(QFont base) : base_(std::move(base)) {}
    QSize TextSize(const QString& text, int pointSize, bool bold) const override;

private:
    QFont base_;
};

// The notice window "FormsInfo": its whole content comes from markup lines.
class NoticeWindow final : public QDialog {
    Q_OBJECT
public:
    explicit NoticeWindow(const LanguageService& language, QWidget* parent = nullptr);

    void ClearNotice() { lines_.clear(); }
    void AddNoticeLine(const QString& markup) { lines_.append(markup); }
    // Lays the markup out and shows it modally; the number (1 to 4) of the
    // button that closed it, 0 when closed otherwise. The generated content
    // is gone afterwards.
    int ShowNotice();

    // Lays the markup out without showing (the window is then as shown).
    void Build();
    void ClearContent();
    QPushButton* Button(int number) const { return buttons_[static_cast<std::size_t>(number - 1)]; }
    const NoticeLayout& Layout() const { return layout_; }

private:
    const LanguageService& language_;
    QStringList lines_;
    std::array<QPushButton*, 4> buttons_{};
    std::vector<QWidget*> generated_;
    NoticeLayout layout_;
    int pressed_ = 0;
};

}  // namespace quarin
