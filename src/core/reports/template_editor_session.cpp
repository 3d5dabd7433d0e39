#include "reports/template_editor_session.h"

namespace quarin::reports {

TemplateEditorSession::TemplateEditorSession(TemplateStore& store, const Clock& clock,
                                             bool developmentMode)
    : store_(store), clock_(clock), developmentMode_(developmentMode) {
    ReadList();
    if (!entries_.empty())
        Select(0);
}

QString TemplateEditorSession::SelectedId() const {
    return selected_ >= 0 ? entries_[static_cast<std::size_t>(selected_)].id : QString();
}

void TemplateEditorSession::ReadList() {
    entries_ = store_.List();
}

void TemplateEditorSession::Load() {
    const std::optional<ReportTemplate> shown = store_.Read(SelectedId());
    text_ = shown ? shown->text : QString();
    stored_ = text_;
    showsCopy_ = shown && shown->modified;
    changed_ = false;
}

void TemplateEditorSession::Select(int index) {
    Save();
    if (index < 0 || index >= static_cast<int>(entries_.size()))
        return;
    selected_ = index;
    Load();
}

bool TemplateEditorSession::SelectId(const QString& id) {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].id == id) {
            Select(static_cast<int>(i));
            return true;
        }
    }
    return false;
}

void TemplateEditorSession::SetText(const QString& text) {
    text_ = text;
    changed_ = changed_ || text_ != stored_;
}

void TemplateEditorSession::ReplaceText(const QString& text) {
    text_ = text;
    changed_ = true;
}

void TemplateEditorSession::Save() {
    if (!changed_ || selected_ < 0)
        return;
    const QString id = SelectedId();
    if (developmentMode_) {
        store_.SaveStandard(id, text_, clock_.Now());
    } else {
        const bool wasCopy = store_.HasCopy(id);
        store_.SaveCopy(id, text_, clock_.Now());
        // A new copy shows its " *" at once.
        if (!wasCopy)
            ReadList();
        showsCopy_ = true;
    }
    stored_ = text_;
    changed_ = false;
}

void TemplateEditorSession::Cancel() {
    if (selected_ >= 0)
        Load();
}

bool TemplateEditorSession::CanReset() const {
    return selected_ >= 0 && store_.HasCopy(SelectedId());
}

void TemplateEditorSession::Reset() {
    if (!CanReset())
        return;
    store_.RemoveCopy(SelectedId());
    ReadList();
    Load();
}

void TemplateEditorSession::Refresh() {
    Save();
    ReadList();
    selected_ = -1;
    if (!entries_.empty()) {
        selected_ = 0;
        Load();
    }
}

QString CursorPositionText(int lineIndex, int columnIndex) {
    return QString::number(lineIndex + 1) + u'/' + QString::number(columnIndex + 1);
}

}  // namespace quarin::reports
