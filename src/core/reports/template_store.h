#pragma once

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace quarin::db {
class Connection;
}

namespace quarin::reports {

// One template as a report reads it: the main database's changed copy when
// there is one, else the standard template of the system database.
struct ReportTemplate {
    QString id;
    QString title;  // always the standard template's: it becomes the document title
    QString text;   // lines separated by CR LF
    bool modified = false;
};

// What the system database says about a standard template.
struct TemplateInfo {
    QString id;
    QString title;
    int kind = 0;  // Messart
    int version = 0;
    QString instrument;  // Geraet
    QDateTime changed;
};

// What a development-mode write of a standard template's description did.
enum class StandardWrite {
    Done,
    NoId,     // the id is empty or blank
    IdTaken,  // another standard template has that id (letter case ignored)
    Missing,  // the template to change is gone
};

// One entry of the template editor's list.
struct TemplateListEntry {
    QString id;
    QString title;
    bool modified = false;
    // id, a blank and the title; " *" marks a changed copy.
    QString Caption() const;
};

// The `printmain` tables of the system database (standard templates) and the
// main database (the user's changed copies). The system database decides
// whether a template exists: a copy whose id it lacks is never used.
class TemplateStore {
public:
    // `main` may be null while the main database is unavailable: then only
    // the standard templates are read and nothing can be changed.
    TemplateStore(db::Connection& system, db::Connection* main);

    bool Exists(const QString& id) const;
    std::optional<ReportTemplate> Read(const QString& id) const;
    // The text of a block template; empty when it does not exist.
    QString BlockText(const QString& id) const;
    std::optional<TemplateInfo> Info(const QString& id) const;
    bool HasCopy(const QString& id) const;

    // The id a measurement's report uses: its own, else the "00" version;
    // nullopt when neither exists.
    std::optional<QString> ReportIdFor(int kind, int version) const;

    // Every standard template in id order, marked when changed.
    std::vector<TemplateListEntry> List() const;

    // Updates the user's copy, or creates it with the standard title.
    void SaveCopy(const QString& id, const QString& text, const QDateTime& now);
    // The standard template itself (development mode).
    void SaveStandard(const QString& id, const QString& text, const QDateTime& now);
    // Deletes the user's copy; true when there was one.
    bool RemoveCopy(const QString& id);

    // Development mode: a new standard template with an empty text; a copy
    // left behind under its id is deleted, so the new template starts clean.
    StandardWrite AddStandard(const TemplateInfo& info, const QDateTime& now);
    // Development mode: the description (id, kind, version, title, instrument)
    // of the standard template `id`; its text stays. A new id takes the
    // user's copy along, so the copy keeps serving its template.
    StandardWrite DescribeStandard(const QString& id, const TemplateInfo& info,
                                   const QDateTime& now);
    // Development mode: deletes the standard template and the user's copy of
    // it (a copy left behind would come back with a new template of that id).
    bool RemoveStandard(const QString& id);

private:
    // Whether a standard template other than `except` has the id.
    bool IdTaken(const QString& id, const QString& except) const;

    db::Connection& system_;
    db::Connection* main_;
};

}  // namespace quarin::reports
