#pragma once

#include <QString>
#include <vector>

#include "base/clock.h"
#include "reports/template_store.h"

namespace quarin::reports {

// The rules of the template editor ("Script processor"): the list of
// standard templates with their changed copies marked, the text on show,
// and what saving, cancelling and resetting do. The window only draws this
// state and forwards the user's actions.
class TemplateEditorSession {
public:
    // Development mode (program mode 3) changes the standard templates
    // themselves; every other mode keeps the user's copies in the main database.
    TemplateEditorSession(TemplateStore& store, const Clock& clock, bool developmentMode);

    const std::vector<TemplateListEntry>& Entries() const { return entries_; }
    // -1 when the list is empty.
    int Selected() const { return selected_; }
    const QString& Text() const { return text_; }
    // "Save" and "Cancel" are offered only then.
    bool Changed() const { return changed_; }
    // The text shown is the user's copy (the label "Modified").
    bool ShowsCopy() const { return showsCopy_; }
    bool DevelopmentMode() const { return developmentMode_; }
    QString SelectedId() const;

    // Saves pending changes, then shows the entry.
    void Select(int index);
    // Selects the entry with that id; false when there is none.
    bool SelectId(const QString& id);
    // The editor's text; a text other than the one shown counts as a change.
    void SetText(const QString& text);
    // A text that replaces the editor's (a loaded file): always a change.
    void ReplaceText(const QString& text);
    // Writes a changed text; nothing when unchanged.
    void Save();
    // Shows the stored text again.
    void Cancel();
    // Whether the selected template has a copy that "Reset" would delete.
    bool CanReset() const;
    // Deletes the copy (the caller has asked first) and shows the standard.
    void Reset();
    // Saves, reads the list again and selects the first entry.
    void Refresh();

    // --- the development-mode panel over the selected standard template ---
    // What the panel shows: the stored description, or the one being edited.
    const TemplateInfo& Panel() const { return panel_; }
    // The panel describes a template not stored yet ("New").
    bool PanelIsNew() const { return panelNew_; }
    // The panel's "Save" and "Cancel" are offered only then.
    bool PanelChanged() const { return panelNew_ || panelChanged_; }
    // Saves a pending text, then offers an empty description for a new
    // template. Only in development mode.
    void NewStandard();
    // The panel's fields as the user edits them.
    void SetPanel(const TemplateInfo& info);
    // Stores the new template or the changed description and selects it.
    StandardWrite SavePanel();
    // Shows the stored description again.
    void CancelPanel();
    // Whether "Delete" has a standard template to delete.
    bool CanDeleteStandard() const;
    // Deletes the selected standard template with its copy (the caller has
    // asked first) and selects the entry that took its place.
    void DeleteStandard();

private:
    void Load();
    void LoadPanel();
    void ReadList();

    TemplateStore& store_;
    const Clock& clock_;
    bool developmentMode_;
    std::vector<TemplateListEntry> entries_;
    int selected_ = -1;
    QString text_;
    QString stored_;
    bool changed_ = false;
    bool showsCopy_ = false;
    TemplateInfo panel_;
    bool panelNew_ = false;
    bool panelChanged_ = false;
};

// The cursor position label: 1-based line, "/", 1-based column.
QString CursorPositionText(int lineIndex, int columnIndex);

}  // namespace quarin::reports
