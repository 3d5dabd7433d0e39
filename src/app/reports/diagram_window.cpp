/*
 * Shows a curve block as editable text above a chart drawn from it. Drawing is deferred: a resize
 * or a column choice only sets countdown_, and the 100 ms timer counts it down and calls Redraw()
 * when it reaches zero. Redraw() reads the current text and keeps the picture in chart_, which the
 * copy and save buttons use, so they deliver the chart as last drawn.
 */
#include "app/reports/diagram_window.h"

#include <QButtonGroup>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStringList>
#include <QVBoxLayout>

#include "app/shell/window_placement.h"
#include "base/services.h"
#include "base/text_helpers.h"
#include "base/write_error.h"
#include "reports/measurement_chart.h"

namespace quarin {
namespace {

constexpr auto kPlacement = "Diagramm";
// Counted in timer ticks of 100 ms. The timer runs all the time, so the first tick may come early:
// 3 ticks mean between 200 and 300 ms, 1 tick at most about 100 ms.
constexpr int kResizeTicks = 3;
constexpr int kClickTicks = 1;

QPushButton* Button(QWidget* parent, const char* name, const char* caption) {
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

}  // namespace

// Keeps a reference to `services`, which must outlive the window.
DiagramWindow::DiagramWindow(const Services& services, const QString& curveBlock, bool threeColumns,
                             QWidget* parent)
    : QDialog(parent), services_(services) {
    setObjectName(QStringLiteral("FormDiagramm"));
    setWindowTitle(QStringLiteral("Diagramm"));
    auto* layout = new QVBoxLayout(this);
    auto* splitter = new QSplitter(Qt::Vertical, this);
    text_ = new QPlainTextEdit(splitter);
    text_->setObjectName(QStringLiteral("MemoCurve"));
    QFont mono(QStringLiteral("Courier New"));
    mono.setStyleHint(QFont::Monospace);
    text_->setFont(mono);
    text_->setPlainText(reports::PaddedCurveText(curveBlock));
    chartView_ = new QLabel(splitter);
    chartView_->setObjectName(QStringLiteral("ImageChart"));
    chartView_->setMinimumSize(200, 150);
    // With the size ignored, the pixmap's own size does not feed back into the layout; otherwise a
    // large chart would keep the splitter from making the label smaller again.
    chartView_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    splitter->addWidget(text_);
    splitter->addWidget(chartView_);
    splitter->setStretchFactor(1, 2);
    layout->addWidget(splitter, 1);

    auto* row = new QHBoxLayout;
    auto* group = new QButtonGroup(this);
    const char* names[] = {"RadioPressure", "RadioTemperature", "RadioBarometer"};
    const char* captions[] = {"Pressure", "Temperature", "Barometer"};
    for (int i = 0; i < 3; ++i) {
        columns_[i] = new QRadioButton(QString::fromLatin1(captions[i]), this);
        columns_[i]->setObjectName(QString::fromLatin1(names[i]));
        group->addButton(columns_[i], i + 1);
        row->addWidget(columns_[i]);
    }
    columns_[0]->setChecked(true);
    // Only kind 119 carries temperature and air pressure beside its pressure;
    // other curves name their one column by its heading and unit.
    const QStringList lines = curveBlock.split(QStringLiteral("\r\n"));
    if (!threeColumns) {
        columns_[1]->hide();
        columns_[2]->hide();
        // Indexes 4 and 5 are the fifth and sixth lines, so at least six are needed; a shorter
        // block keeps the caption "Pressure".
        if (lines.size() > 5)
            columns_[0]->setText(TrimBlanks(lines[4]) + QStringLiteral(" / ") +
                                 TrimBlanks(lines[5]));
    }
    connect(group, &QButtonGroup::idClicked, this, [this] { countdown_ = kClickTicks; });
    row->addStretch(1);
    QPushButton* copy = Button(this, "BtCopy", "Copy to Clipboard");
    QPushButton* copyChart = Button(this, "BtCopyChart", "Diagramm kopieren");
    QPushButton* savePng = Button(this, "BtSavePng", "Als PNG speichern");
    QPushButton* exit = Button(this, "BtExit", "Schliessen");
    exit->setToolTip(QStringLiteral("Meßdatenfenster schließen"));
    for (QPushButton* b : {copy, copyChart, savePng, exit})
        row->addWidget(b);
    layout->addLayout(row);
    connect(copy, &QPushButton::clicked, this, &DiagramWindow::BtCopyClick);
    connect(copyChart, &QPushButton::clicked, this, &DiagramWindow::BtCopyChartClick);
    connect(savePng, &QPushButton::clicked, this, &DiagramWindow::BtSavePngClick);
    connect(exit, &QPushButton::clicked, this, &QDialog::accept);

    resize(800, 600);
    // Comes after resize(), so that 800 x 600 does not overwrite a restored placement.
    RestorePlacement(*this, QString::fromLatin1(kPlacement));
    timer1_.setInterval(100);
    connect(&timer1_, &QTimer::timeout, this, &DiagramWindow::Timer1Timer);
    timer1_.start();
}

DiagramWindow::~DiagramWindow() = default;

// Columns count from 1, as ReadChartSamples() is given them, while the array counts from 0:
// columns_[2] checked gives 3.
int DiagramWindow::Column() const {
    for (int i = 0; i < 3; ++i) {
        if (columns_[i]->isChecked())
            return i + 1;
    }
    return 1;
}

// Out-of-range values go to the nearest column: 0 selects 1 and 7 selects 3. Checking a button in
// code does not emit idClicked, so the countdown is set here as well.
void DiagramWindow::SetColumn(int column) {
    columns_[std::clamp(column, 1, 3) - 1]->setChecked(true);
    countdown_ = kClickTicks;
}

void DiagramWindow::Redraw() {
    // The text may have been edited: the samples are read from it each time.
    const reports::ChartSamples samples = reports::ReadChartSamples(text_->toPlainText(), Column());
    chart_ = reports::DrawChart(samples, chartView_->size());
    chartView_->setPixmap(QPixmap::fromImage(chart_));
}

void DiagramWindow::Timer1Timer() {
    // Zero means nothing is pending. The first test keeps an idle countdown at zero instead of
    // letting it run negative, and the redraw happens once, on the step from 1 to 0.
    if (countdown_ > 0 && --countdown_ == 0)
        Redraw();
}

void DiagramWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // Each further resize event starts the count again, so dragging the border does not redraw the
    // chart at every step.
    countdown_ = kResizeTicks;
}

void DiagramWindow::BtCopyClick() {
    QGuiApplication::clipboard()->setText(text_->toPlainText());
}

void DiagramWindow::BtCopyChartClick() {
    QGuiApplication::clipboard()->setImage(chart_);
}

void DiagramWindow::BtSavePngClick() {
    QString path =
        services_.prompter.ChooseSaveFile(services_.Text(u"FormDiagramm", u"@DIAGRAMMSPEICHERN"),
                                          QStringLiteral("PNG (*.png)"), QString());
    if (path.isEmpty())
        return;
    // Only a name without a suffix is completed: "curve" becomes "curve.png", while "curve.dat"
    // stays and still receives PNG data, because the format is passed to save() explicitly.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".png");
    if (!chart_.save(path, "PNG"))
        services_.prompter.ShowError(WriteErrorText(services_, path));
}

// QDialog's accept() and reject() both end here, so the placement is saved whichever way the user
// closes the window.
void DiagramWindow::done(int result) {
    SavePlacement(*this, QString::fromLatin1(kPlacement));
    QDialog::done(result);
}

void ShowDiagram(const Services& services, const QString& curveBlock, bool threeColumns,
                 QWidget* parent) {
    DiagramWindow window(services, curveBlock, threeColumns, parent);
    window.exec();
}

}  // namespace quarin
