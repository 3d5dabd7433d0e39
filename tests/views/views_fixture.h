/*
 * Puts rows into the Kunden, Anlagen, messung and messwert tables of a test database and reads
 * them back for checking. Each Add helper opens its table by name on the shared connection, fills
 * a new record and appends it, so rows are visible to the view under test through the same
 * connection. The caller picks the KID, AID and MID numbers, and these alone tie the rows of
 * different tables together. Context() then hands that connection, the fake services and the
 * scripted picker to a view.
 */
#pragma once

#include <QDateTime>
#include <deque>
#include <functional>

#include "db/db_fixture.h"
#include "db/table.h"
#include "views/pick_list.h"
#include "views/scripted_picker.h"
#include "views/view_context.h"

namespace quarin::test {

// A main database with a few customers, installations and measurements.
class ViewsFixture : public testing::Test {
protected:
    std::int64_t AddCustomer(int kid, const QString& number, const QString& name) {
        db::Table kunden(*db_, u"Kunden");
        db::Record row = kunden.NewRecord();
        row.Set(u"KID", db::Value(kid));
        row.Set(u"Kundennr", db::Value(number));
        row.Set(u"Name1", db::Value(name));
        row.Set(u"Strasse", db::Value(QStringLiteral("Hauptstr. 1")));
        row.Set(u"Plz", db::Value(QStringLiteral("79100")));
        row.Set(u"Ort", db::Value(QStringLiteral("Freiburg")));
        row.Set(u"Tel", db::Value(QStringLiteral("0761 1234")));
        return kunden.Append(row);
    }
    // The address differs from the one AddCustomer writes, so a test can tell whether a view shows
    // the customer's or the installation's.
    std::int64_t AddInstallation(int kid, int aid, const QString& number, const QString& name,
                                 const QDate& last = {}, int interval = 0, const QDate& next = {}) {
        db::Table anlagen(*db_, u"Anlagen");
        db::Record row = anlagen.NewRecord();
        row.Set(u"KID", db::Value(kid));
        row.Set(u"AID", db::Value(aid));
        row.Set(u"Anlagennr", db::Value(number));
        row.Set(u"Name", db::Value(name));
        row.Set(u"Strasse", db::Value(QStringLiteral("Kellerweg 2")));
        row.Set(u"Plz", db::Value(QStringLiteral("79111")));
        row.Set(u"Ort", db::Value(QStringLiteral("Merzhausen")));
        row.Set(u"AnlagenArt", db::Value(QStringLiteral("Gas-Brennwert")));
        row.Set(u"KsHersteller", db::Value(QStringLiteral("Vaillant")));
        row.Set(u"Brennstoff", db::Value(QStringLiteral("Erdgas E")));
        // An invalid date, which is the default argument, leaves the field as NewRecord made it.
        // LetzteMessung is written as a date with time 00:00, NaechsteMessung further down as a
        // date alone.
        if (last.isValid())
            row.Set(u"LetzteMessung", db::Value::FromDateTime(QDateTime(last, QTime(0, 0))));
        row.Set(u"Messart1Intervall", db::Value(interval));
        if (next.isValid())
            row.Set(u"NaechsteMessung", db::Value::FromDate(next));
        return anlagen.Append(row);
    }
    std::int64_t AddMeasurement(int mid, int kind, const QDateTime& zeit,
                                std::optional<int> aid = std::nullopt,
                                const QString& tid = QString(), const QString& messnr = QString()) {
        db::Table messung(*db_, u"messung");
        db::Record row = messung.NewRecord();
        row.Set(u"MID", db::Value(mid));
        row.Set(u"Messart", db::Value(kind));
        row.Set(u"Bezeichnung", db::Value(QStringLiteral("Messung %1").arg(kind)));
        row.Set(u"Zeit", db::Value::FromDateTime(zeit));
        // A missing aid is written as an empty Value and not as 0, so a measurement without an
        // installation stays distinct from one with AID 0.
        row.Set(u"AID", aid ? db::Value(*aid) : db::Value());
        row.Set(u"TID", tid.isEmpty() ? db::Value() : db::Value(tid));
        // Without a number of its own the measurement gets one from its key: mid 7 becomes "M7".
        row.Set(u"Messnr", db::Value(messnr.isEmpty() ? QStringLiteral("M%1").arg(mid) : messnr));
        return messung.Append(row);
    }
    void AddValue(int mid, int nr, const QString& label, const QString& value) {
        db::Table messwert(*db_, u"messwert");
        db::Record row = messwert.NewRecord();
        row.Set(u"MID", db::Value(mid));
        row.Set(u"Nr", db::Value(nr));
        row.Set(u"Bezeichnung", db::Value(label));
        row.Set(u"Wert", db::Value(value));
        messwert.Append(row);
    }
    std::optional<db::Record> Measurement(int mid) {
        db::Table messung(*db_, u"messung");
        // The result is optional, so a test has to check it before reading fields.
        return messung.Find(messung.ByIndex(u"MID"), {db::Value(mid)});
    }
    std::optional<db::Record> Installation(int aid) {
        db::Table anlagen(*db_, u"Anlagen");
        return anlagen.Find(anlagen.ByIndex(u"AID"), {db::Value(aid)});
    }
    views::ViewContext Context() {
        return views::ViewContext{*db_, services_, picker_, fixture_.File(QStringLiteral("pics/")),
                                  0};
    }

    // Members are built in this order and destroyed in reverse: db_ needs fixture_ to open it,
    // services_ needs fake_, and the connection is gone before fixture_ is torn down.
    DatabaseFixture fixture_;
    std::unique_ptr<db::Connection> db_ = fixture_.Open();
    FakeServices fake_;
    Services services_ = fake_.Get();
    ScriptedPicker picker_;
};

}  // namespace quarin::test
