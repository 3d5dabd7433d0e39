/*
 * Keeps report templates in two `printmain` tables, one in the system database and one in the main
 * database, matched by id. Read starts at the standard record and lays the text of a copy over it,
 * so a copy without a standard stays out of sight. Saving a text or removing a copy writes one
 * table. Adding, renaming or removing a standard also has to deal with the copy under its id:
 * these run in a transaction on the system database and open a second one on the main database
 * before the first commits.
 */
#include "reports/template_store.h"

#include "db/connection.h"
#include "db/db_error.h"
#include "db/table.h"
#include "db/transaction.h"
#include "reports/template_ids.h"

namespace quarin::reports {
namespace {

using db::Value;

// Serves both databases: the connection passed in decides whether the standard or the copy is
// looked up.
std::optional<db::Record> FindTemplate(db::Connection& database, const QString& id) {
    db::Table table(database, u"printmain");
    return table.Find(table.ByIndex(u"ID"), {Value(id)});
}

// Sets everything but the text, which is left to the callers. The id is passed separately because
// info.id may still have blanks around it, and the change date is `now`, not info.changed.
void SetDescription(db::Record& row, const QString& id, const TemplateInfo& info,
                    const QDateTime& now) {
    row.Set(u"ID", Value(id));
    row.Set(u"Titel", Value(info.title));
    row.Set(u"Messart", Value(static_cast<std::int64_t>(info.kind)));
    row.Set(u"Version", Value(static_cast<std::int64_t>(info.version)));
    row.Set(u"Geraet", Value(info.instrument));
    row.Set(u"Aenderung", Value::FromDateTime(now));
}

// Commits `unit` of the system database together with the removal of the
// copy of `id` in the main database, if there is one. The copy's unit opens
// before `unit` commits, so a failure on either side leaves both as they were.
void CommitDroppingCopy(db::Transaction& unit, db::Connection* main, const QString& id) {
    // Stays empty without a main database, and then only `unit` is committed. The caller must have
    // made its own changes in `unit` by now.
    std::optional<db::Transaction> copyUnit;
    if (main != nullptr) {
        copyUnit.emplace(*main);
        if (const std::optional<db::Record> copy = FindTemplate(*main, id))
            db::Table(*main, u"printmain").Remove(copy->RowId());
    }
    unit.Commit();
    if (copyUnit)
        copyUnit->Commit();
}

}  // namespace

QString TemplateListEntry::Caption() const {
    QString caption = id + u' ' + title;
    if (modified)
        caption += QStringLiteral(" *");
    return caption;
}

// Neither connection is owned; both must outlive the store.
TemplateStore::TemplateStore(db::Connection& system, db::Connection* main)
    : system_(system), main_(main) {}

bool TemplateStore::Exists(const QString& id) const {
    return FindTemplate(system_, id).has_value();
}

// Asks for the standard as well, so a copy whose standard is gone does not count.
bool TemplateStore::HasCopy(const QString& id) const {
    return main_ != nullptr && Exists(id) && FindTemplate(*main_, id).has_value();
}

std::optional<ReportTemplate> TemplateStore::Read(const QString& id) const {
    const std::optional<db::Record> standard = FindTemplate(system_, id);
    if (!standard)
        return std::nullopt;
    ReportTemplate result{id, standard->Text(u"Titel"), standard->Text(u"text"), false};
    if (main_ != nullptr) {
        if (const std::optional<db::Record> copy = FindTemplate(*main_, id)) {
            result.text = copy->Text(u"text");
            result.modified = true;
        }
    }
    return result;
}

// Goes through Read, so a changed copy of a block takes effect. An empty result can mean a missing
// block or one without text.
QString TemplateStore::BlockText(const QString& id) const {
    const std::optional<ReportTemplate> block = Read(id);
    return block ? block->text : QString();
}

// Describes the standard record alone: even with a copy present, `changed` is the date of the
// standard.
std::optional<TemplateInfo> TemplateStore::Info(const QString& id) const {
    const std::optional<db::Record> standard = FindTemplate(system_, id);
    if (!standard)
        return std::nullopt;
    return TemplateInfo{id,
                        standard->Text(u"Titel"),
                        static_cast<int>(standard->Int(u"Messart")),
                        static_cast<int>(standard->Int(u"Version")),
                        standard->Text(u"Geraet"),
                        standard->Get(u"Aenderung").ToDateTime()};
}

// Kind 2 with version 3 asks for "RQ1100203" first and then for "RQ1100200". Only the system
// database is asked, so a copy alone does not make an id usable.
std::optional<QString> TemplateStore::ReportIdFor(int kind, int version) const {
    const QString id = ReportTemplateId(kind, version);
    if (Exists(id))
        return id;
    const QString anyVersion = AnyVersionTemplateId(id);
    if (Exists(anyVersion))
        return anyVersion;
    return std::nullopt;
}

// Starts from the standard records and looks each id up in the main database, so a copy without a
// standard is not listed.
std::vector<TemplateListEntry> TemplateStore::List() const {
    db::Table table(system_, u"printmain");
    std::vector<TemplateListEntry> entries;
    for (const db::Record& row : table.All(table.ByIndex(u"ID"))) {
        const QString id = row.Text(u"ID");
        entries.push_back(
            {id, row.Text(u"Titel"), main_ != nullptr && FindTemplate(*main_, id).has_value()});
    }
    return entries;
}

// Throws DbError when there is no main database or no standard under the id; nothing has been
// written by then.
void TemplateStore::SaveCopy(const QString& id, const QString& text, const QDateTime& now) {
    const std::optional<db::Record> standard = FindTemplate(system_, id);
    if (main_ == nullptr || !standard)
        throw db::DbError(QStringLiteral("No template ") + id + QStringLiteral(" to change"));
    db::Table copies(*main_, u"printmain");
    std::optional<db::Record> copy = FindTemplate(*main_, id);
    db::Record row = copy ? *copy : copies.NewRecord();
    // Comes before the first Set, as in the other updates of a found record; keep that order, so
    // that the values set afterwards stay marked as assigned.
    row.ClearAssigned();
    row.Set(u"text", Value(text));
    row.Set(u"Aenderung", Value::FromDateTime(now));
    if (copy) {
        copies.Update(row);
    } else {
        // A new copy gets no kind, version or instrument, because Info reads these from the
        // standard.
        row.Set(u"ID", Value(id));
        row.Set(u"Titel", Value(standard->Text(u"Titel")));
        copies.Append(row);
    }
}

// Leaves a copy in the main database alone, so Read goes on returning the copy's text and not the
// one saved here.
void TemplateStore::SaveStandard(const QString& id, const QString& text, const QDateTime& now) {
    std::optional<db::Record> standard = FindTemplate(system_, id);
    if (!standard)
        throw db::DbError(QStringLiteral("No template ") + id + QStringLiteral(" to change"));
    db::Table table(system_, u"printmain");
    standard->ClearAssigned();
    standard->Set(u"text", Value(text));
    standard->Set(u"Aenderung", Value::FromDateTime(now));
    table.Update(*standard);
}

// Does not ask for the standard, so a copy left without one can be removed too.
bool TemplateStore::RemoveCopy(const QString& id) {
    if (main_ == nullptr)
        return false;
    const std::optional<db::Record> copy = FindTemplate(*main_, id);
    if (!copy)
        return false;
    db::Table(*main_, u"printmain").Remove(copy->RowId());
    return true;
}

// Walks the whole table because letter case is ignored: with "HW330201" present, "hw330201" is
// taken. `except` is compared exactly and spares the record being renamed, so an id may change in
// letter case only.
bool TemplateStore::IdTaken(const QString& id, const QString& except) const {
    db::Table table(system_, u"printmain");
    for (const db::Record& row : table.All()) {
        const QString other = row.Text(u"ID");
        if (other != except && other.compare(id, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

StandardWrite TemplateStore::AddStandard(const TemplateInfo& info, const QDateTime& now) {
    const QString id = info.id.trimmed();
    if (id.isEmpty())
        return StandardWrite::NoId;
    // Opened before the id check, so that check and append belong to one unit of work. When the id
    // is taken, the function leaves without a commit and with nothing written.
    db::Transaction unit(system_);
    if (IdTaken(id, QString()))
        return StandardWrite::IdTaken;
    db::Table table(system_, u"printmain");
    db::Record row = table.NewRecord();
    SetDescription(row, id, info, now);
    row.Set(u"text", Value(QString()));
    table.Append(row);
    // A copy left in the main database under this id (its standard was
    // removed elsewhere) would take over the new template at once.
    CommitDroppingCopy(unit, main_, id);
    return StandardWrite::Done;
}

// `id` finds the record, info.id is the id it will have. Blank id, missing record and id in use
// are checked in that order, and nothing is written until all three have passed.
StandardWrite TemplateStore::DescribeStandard(const QString& id, const TemplateInfo& info,
                                              const QDateTime& now) {
    const QString newId = info.id.trimmed();
    if (newId.isEmpty())
        return StandardWrite::NoId;
    db::Transaction unit(system_);
    std::optional<db::Record> standard = FindTemplate(system_, id);
    if (!standard)
        return StandardWrite::Missing;
    if (IdTaken(newId, id))
        return StandardWrite::IdTaken;
    standard->ClearAssigned();
    SetDescription(*standard, newId, info, now);
    db::Table(system_, u"printmain").Update(*standard);
    // The copy's own unit opens before the standard's commits, so a failure
    // while writing either side leaves both as they were.
    std::optional<db::Transaction> copyUnit;
    // Only a new id concerns the copy, and a change of letter case counts as one. If just the
    // title changes, the copy keeps its old one, which does not show because Read takes the title
    // from the standard.
    if (main_ != nullptr && newId != id) {
        copyUnit.emplace(*main_);
        if (std::optional<db::Record> copy = FindTemplate(*main_, id)) {
            copy->ClearAssigned();
            copy->Set(u"ID", Value(newId));
            copy->Set(u"Titel", Value(info.title));
            db::Table(*main_, u"printmain").Update(*copy);
        }
    }
    unit.Commit();
    if (copyUnit)
        copyUnit->Commit();
    return StandardWrite::Done;
}

bool TemplateStore::RemoveStandard(const QString& id) {
    db::Transaction unit(system_);
    const std::optional<db::Record> standard = FindTemplate(system_, id);
    // Without a standard the main database is not touched, so a copy under this id stays.
    if (!standard)
        return false;
    db::Table(system_, u"printmain").Remove(standard->RowId());
    CommitDroppingCopy(unit, main_, id);
    return true;
}

}  // namespace quarin::reports
