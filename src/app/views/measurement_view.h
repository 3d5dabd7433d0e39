#pragma once

#include <QWidget>
#include <cstdint>
#include <map>
#include <optional>

#include "reports/report_generation.h"
#include "views/measurement_details.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QTabWidget;

namespace quarin {
namespace reports {
class PageView;
}  // namespace reports

struct WindowContext;
namespace views {
class Picker;
}

// The measurement view "FrameMessung1"/"FrameMessung2": one measurement
// with its header, values, pictures, the master data recorded with it, the
// heating-check evaluation and its report page. Its texts come from window
// "FrameMessung1" for both instances.
class MeasurementView final : public QWidget {
    Q_OBJECT
public:
    MeasurementView(WindowContext& context, views::Picker& picker, const QString& name,
                    QWidget* parent = nullptr);
    ~MeasurementView() override;

    // Finds and shows a measurement; an unknown MID says "MID-Error" and keeps
    // what is shown. False then.
    bool ShowMeasurement(std::int64_t mid);
    std::int64_t Mid() const { return mid_; }
    // Stores the edits of the header and the copies.
    void Save();
    void AssignInstallation();
    void AssignInspector();
    void CopyToClipboard();
    void ShowReportPage(bool report);
    // The customers window embeds its instance with its customer and
    // installation selected: the heating-check forms then print them.
    void SetReportPlace(reports::ReportPlace place) { reportPlace_ = place; }
    reports::ReportPlace Place() const { return reportPlace_; }

    QTableWidget* ValueGrid() const { return values_; }
    QPlainTextEdit* TaskBox() const { return task_; }
    QLineEdit* CopyEdit(const QString& field) const;
    QStackedWidget* Pages() const { return pages_; }
    QPushButton* DiagramButton() const { return diagram_; }

signals:
    // The measurement's data changed (assignment, edits): lists re-read.
    void MeasurementChanged(std::int64_t mid);

private:
    QWidget* BuildDataPage();
    QWidget* BuildHeatingCheckPage();
    QWidget* BuildReportPage();
    QLineEdit* AddCopyEdit(QFormLayout* form, const QString& field, const QString& label);
    void ShowHeatingCheck();
    void SaveHeatingCheck();
    void ShowDataPage();
    void ShowReport();
    void TurnReportPage(int step);

    WindowContext& context_;
    views::Picker& picker_;
    std::int64_t mid_ = 0;
    std::optional<views::MeasurementDetails> details_;
    bool reportShown_ = false;
    reports::ReportPlace reportPlace_ = reports::ReportPlace::MeasurementList;
    bool filling_ = false;

    QPushButton* dataButton_ = nullptr;
    QPushButton* reportButton_ = nullptr;
    QPushButton* diagram_ = nullptr;
    QPushButton* assignInstallation_ = nullptr;
    QPushButton* assignInspector_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    QWidget* dataPage_ = nullptr;
    QWidget* heatingPage_ = nullptr;
    QWidget* reportPage_ = nullptr;
    QLabel* reportLabel_ = nullptr;
    reports::PageView* reportView_ = nullptr;
    std::vector<QPushButton*> reportButtons_;
    QTabWidget* dataTabs_ = nullptr;
    std::map<QString, QLabel*> header_;
    QPlainTextEdit* task_ = nullptr;
    QPlainTextEdit* comment_ = nullptr;
    QTableWidget* values_ = nullptr;
    QLabel* pictures_[4] = {};
    std::map<QString, QLineEdit*> copies_;
    std::map<QString, QComboBox*> choices_;
    QDoubleSpinBox* resqa_ = nullptr;
    QDoubleSpinBox* resof_ = nullptr;
    QDoubleSpinBox* resvl_ = nullptr;
    QCheckBox* zregelung_ = nullptr;
    QCheckBox* zheizventil_ = nullptr;
    QLabel* points_ = nullptr;
};

}  // namespace quarin
