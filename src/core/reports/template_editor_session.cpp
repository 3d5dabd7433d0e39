/*
 * Keeps the state behind the template editor: the list, the selected index, the text with its
 * stored counterpart, and the description panel. Actions that leave a text call Save first,
 * because it writes under the id selected at that moment; Load then replaces text and panel
 * together from the store. Cancel, Reset and DeleteStandard skip Save and so drop pending edits.
 * Development mode decides whether Save writes the standard template or a copy, and it unlocks the
 * panel's changes.
 */
#include "reports/template_editor_session.h"

#include <algorithm>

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
    // A template that cannot be read shows as an empty, unchanged text.
    const std::optional<ReportTemplate> shown = store_.Read(SelectedId());
    text_ = shown ? shown->text : QString();
    stored_ = text_;
    showsCopy_ = shown && shown->modified;
    changed_ = false;
    // The panel is read again as well, so each Load also discards unsaved panel edits.
    LoadPanel();
}

void TemplateEditorSession::LoadPanel() {
    panel_ = selected_ >= 0 ? store_.Info(SelectedId()).value_or(TemplateInfo{}) : TemplateInfo{};
    panelNew_ = false;
    panelChanged_ = false;
}

void TemplateEditorSession::Select(int index) {
    // Must run before selected_ changes, otherwise the text would be stored under the new entry's
    // id. It runs even when the index turns out to be invalid.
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
    // Once set, the flag stays until Save or Load: typing a letter and deleting it again still
    // counts as a change.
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
        // Asked before SaveCopy, since afterwards a copy would exist in any case. The list is read
        // again only for a first copy, and selected_ is kept as an index into the new list.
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
    // The old index may not fit the new list, so it is dropped before the first entry is chosen.
    // Load suffices here because the text was already saved.
    selected_ = -1;
    if (!entries_.empty()) {
        selected_ = 0;
        Load();
    }
}

void TemplateEditorSession::NewStandard() {
    if (!developmentMode_)
        return;
    Save();
    panel_ = TemplateInfo{};
    // The selection and the text on show stay as they are; only the panel becomes empty, and
    // CancelPanel brings the selected template's description back.
    panelNew_ = true;
    panelChanged_ = false;
}

void TemplateEditorSession::SetPanel(const TemplateInfo& info) {
    if (!developmentMode_)
        return;
    // Compared before the fields are overwritten, otherwise no difference could be found. Only
    // these five fields are taken over from info.
    const bool same = info.id == panel_.id && info.title == panel_.title &&
                      info.kind == panel_.kind && info.version == panel_.version &&
                      info.instrument == panel_.instrument;
    panel_.id = info.id;
    panel_.title = info.title;
    panel_.kind = info.kind;
    panel_.version = info.version;
    panel_.instrument = info.instrument;
    panelChanged_ = panelChanged_ || !same;
}

StandardWrite TemplateEditorSession::SavePanel() {
    if (!developmentMode_ || !PanelChanged())
        return StandardWrite::Done;
    // A pending text belongs to the template selected now, before an id changes.
    Save();
    const StandardWrite written = panelNew_
                                      ? store_.AddStandard(panel_, clock_.Now())
                                      : store_.DescribeStandard(SelectedId(), panel_, clock_.Now());
    // On failure the panel and its flags remain, so the user can correct the entry and save again.
    if (written != StandardWrite::Done)
        return written;
    // The list is searched for the trimmed id. If it is not found, Refresh falls back to the first
    // entry.
    const QString id = panel_.id.trimmed();
    ReadList();
    if (!SelectId(id))
        Refresh();
    return written;
}

void TemplateEditorSession::CancelPanel() {
    LoadPanel();
}

bool TemplateEditorSession::CanDeleteStandard() const {
    return developmentMode_ && !panelNew_ && selected_ >= 0;
}

void TemplateEditorSession::DeleteStandard() {
    if (!CanDeleteStandard())
        return;
    const int at = selected_;
    store_.RemoveStandard(SelectedId());
    ReadList();
    // The pending text belonged to the deleted template and must not be saved any more, so Load is
    // called directly and not Select, which saves first.
    changed_ = false;
    // The index stays unless it was the last: deleting entry 2 of 0 to 2 selects entry 1, and an
    // emptied list gives -1.
    selected_ = entries_.empty() ? -1 : std::min(at, static_cast<int>(entries_.size()) - 1);
    Load();
}

QString CursorPositionText(int lineIndex, int columnIndex) {
    return QString::number(lineIndex + 1) + u'/' + QString::number(columnIndex + 1);
}

}  // namespace quarin::reports
