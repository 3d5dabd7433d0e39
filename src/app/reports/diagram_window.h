#pragma once

#include <QDialog>
#include <QImage>
#include <QTimer>

class QLabel;
class QPlainTextEdit;
class QRadioButton;

namespace quarin {

struct Services;

// "Diagramm" (FormDiagramm): a measurement's curve block as text and as a
// chart of one of its sample columns. The chart follows a resize 0,3 s after
// it ends and a column choice 0,1 s after the click.
class DiagramWindow final : public QDialog {
    Q_OBJECT
public:
    DiagramWindow(const Services& services, const QString& curveBlock, bool threeColumns,
                  QWidget* parent = nullptr);
    ~DiagramWindow() override;

    int Column() const;
    void SetColumn(int column);
    const QImage& Chart() const { return chart_; }
    // Draws at once (what the countdown does when it runs out).
    void Redraw();
    void Timer1Timer();

    void BtCopyClick();       // the text
    void BtCopyChartClick();  // the chart as a picture
    void BtSavePngClick();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void done(int result) override;

private:
    const Services& services_;
    QPlainTextEdit* text_ = nullptr;
    QLabel* chartView_ = nullptr;
    QRadioButton* columns_[3] = {nullptr, nullptr, nullptr};
    QImage chart_;
    QTimer timer1_;
    int countdown_ = 0;
};

// Opens the window modally over `parent` and discards it when it is closed.
void ShowDiagram(const Services& services, const QString& curveBlock, bool threeColumns,
                 QWidget* parent);

}  // namespace quarin
