#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

#include "db/query.h"
#include "db/value.h"

namespace quarin::db {
class Connection;
}

// The shared pick list: the caller names a table, an order, the columns and
// a title; the user narrows the rows with a typed filter and confirms one.
namespace quarin::views {

struct PickRequest {
    db::Connection* database = nullptr;
    QString table;
    QString order;  // index fields, ";"-separated
    QStringList headings;
    std::vector<int> widths;
    QStringList fields;
    QString title;
    // The range form: only rows whose order fields lie between these keys.
    std::vector<db::Value> rangeStart, rangeEnd;

    bool IsRange() const { return !rangeStart.empty() || !rangeEnd.empty(); }
};

// Every field of the picked row, looked up by name without regard to case
// (and with umlauts spelled out); an unknown name gives an empty value.
class PickResult {
public:
    void Clear() { pairs_.clear(); }
    void Add(QString field, db::Value value) {
        pairs_.emplace_back(std::move(field), std::move(value));
    }
    bool IsEmpty() const { return pairs_.empty(); }
    std::size_t Size() const { return pairs_.size(); }
    db::Value PickedValue(QStringView field) const;
    QString PickedText(QStringView field) const { return PickedValue(field).ToText(); }

    // All fields of a row as "OK" stores them: a field without value is 0
    // when numeric and the empty text otherwise.
    static PickResult FromRow(const db::Record& row);

private:
    std::vector<std::pair<QString, db::Value>> pairs_;
};

// The seam through which views pick: the program shows the pick-list
// window; tests answer from a script. nullopt means cancelled.
class Picker {
public:
    virtual ~Picker() = default;
    virtual std::optional<PickResult> Pick(const PickRequest& request) = 0;
};

// One column of the pick list, as the window lays it out.
struct PickColumn {
    QString field;
    QString heading;  // the field name when the caller gave none
    std::optional<int> width;
};

// The filter field list: the all-fields entry first (field empty), then the
// requested fields the table has.
struct FilterFieldEntry {
    QString field;  // empty: all fields
    QString text;
};

struct IndexChoice {
    QStringList entries;  // each index's field list, in the table's order
    int chosen = -1;      // -1: none
};

// The window's state derived from a request; no widget involved.
class PickListState {
public:
    static constexpr int kMinWindowWidth = 418;
    static constexpr int kWindowWidthExtra = 70;
    static constexpr int kMaxFieldNameLength = 50;
    static constexpr int kMaxFilterFields = 51;

    // Raises db::DbError for an unknown table or order.
    PickListState(const PickRequest& request, const QString& allFieldsText);

    const std::vector<PickColumn>& Columns() const { return columns_; }
    const std::vector<FilterFieldEntry>& FilterFields() const { return filterFields_; }
    const IndexChoice& Indexes() const { return indexes_; }
    int WindowWidth() const { return windowWidth_; }

    // The rows shown for a filter text and a filter field entry (index
    // into FilterFields), ordered by the chosen index or the request's order.
    db::Query MakeQuery(const QString& filterText, int filterField) const;
    void ChooseIndex(int entry);

private:
    PickRequest request_;
    std::vector<PickColumn> columns_;
    std::vector<FilterFieldEntry> filterFields_;
    IndexChoice indexes_;
    db::Order order_ = db::Order::Natural();
    int windowWidth_ = kMinWindowWidth;
};

// The delayed refresh: typing sets 5 ticks, another field or index 2, a
// cleared filter 1; each 100 ms tick counts down and the list is re-read when
// it reaches 0, so it follows the typing about half a second after the last key.
class RefreshCountdown {
public:
    static constexpr int kAfterTyping = 5;
    static constexpr int kAfterChoice = 2;
    static constexpr int kAfterClearing = 1;

    void Reset() { count_ = 0; }
    void Set(int ticks) { count_ = ticks; }
    // True when the list is to be re-read now.
    bool Tick();
    int Count() const { return count_; }

private:
    int count_ = 0;
};

}  // namespace quarin::views
