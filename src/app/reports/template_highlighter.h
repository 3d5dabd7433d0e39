#pragma once

#include <QSyntaxHighlighter>
#include <QTextCharFormat>

namespace quarin::reports {

// Colours a template as its language reads it: comments, the command word,
// quoted texts and numbers.
class TemplateHighlighter final : public QSyntaxHighlighter {
    Q_OBJECT
public:
    explicit TemplateHighlighter(QTextDocument* document);

protected:
    void highlightBlock(const QString& text) override;

private:
    QTextCharFormat comment_, command_, text_, number_;
};

}  // namespace quarin::reports
