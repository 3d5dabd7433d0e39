#pragma once

#include <QWidget>
#include <map>
#include <vector>

#include "app/shell/window_context.h"

namespace quarin::test {

// A workspace without a main window: views the test puts in count as open,
// help topics and status texts are recorded.
class FakeWorkspace final : public Workspace {
public:
    void ShowInTab(QWidget* view, const QString&) override { views_.push_back(view); }
    void ActivateTab(QWidget*) override {}
    QWidget* FindView(WindowEntry entry) const override {
        const auto it = byEntry_.find(entry);
        return it == byEntry_.end() ? nullptr : it->second;
    }
    bool AnyViewOpen() const override { return !views_.empty() || !byEntry_.empty(); }
    bool CloseView(QWidget* view) override {
        if (auto* guard = dynamic_cast<CloseGuard*>(view); guard && !guard->MayClose())
            return false;
        ReleaseTab(view);
        return true;
    }
    void ReleaseTab(QWidget* view) override { std::erase(views_, view); }
    void OpenHelpTopic(int topic) override { helpTopics.push_back(topic); }
    void SetStatusText(const QString& text) override { status = text; }
    void ReportUpdateAvailable() override { ++updatesReported; }
    void RunStartAgain() override {}

    // Opening an entry finds the view a test placed there with Open(entry, view).
    bool Open(WindowEntry entry) override {
        opened.push_back(entry);
        return byEntry_.count(entry) != 0;
    }
    void Open(WindowEntry entry, QWidget* view) { byEntry_[entry] = view; }

    std::vector<int> helpTopics;
    std::vector<WindowEntry> opened;
    QString status;
    int updatesReported = 0;

private:
    std::vector<QWidget*> views_;
    std::map<WindowEntry, QWidget*> byEntry_;
};

}  // namespace quarin::test
