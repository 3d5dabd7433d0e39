#pragma once

#include <gtest/gtest.h>

#include <deque>

#include "db/query.h"
#include "views/pick_list.h"

namespace quarin::test {

// Answers picks from a script: each answer names the row to confirm by one
// field's value, or cancels. Every request is kept for the test to check.
class ScriptedPicker final : public views::Picker {
public:
    void QueuePick(QString field, db::Value value) {
        answers_.push_back(Answer{std::move(field), std::move(value), false});
    }
    void QueueCancel() { answers_.push_back(Answer{{}, {}, true}); }

    std::optional<views::PickResult> Pick(const views::PickRequest& request) override {
        requests.push_back(request);
        if (answers_.empty()) {
            ADD_FAILURE() << "unexpected pick: " << request.title.toStdString();
            return std::nullopt;
        }
        const Answer answer = answers_.front();
        answers_.pop_front();
        if (answer.cancel)
            return std::nullopt;
        // The rows the pick list would show, as the user would see them.
        const views::PickListState state(request, QStringLiteral("Alle Felder"));
        const db::Query query = state.MakeQuery(QString(), 0);
        for (const db::Record& row : query.Rows(query.RowIds())) {
            if (row.Get(answer.field) == answer.value)
                return views::PickResult::FromRow(row);
        }
        ADD_FAILURE() << "no row to pick for " << answer.field.toStdString();
        return std::nullopt;
    }
    bool AllAnswersUsed() const { return answers_.empty(); }

    std::vector<views::PickRequest> requests;

private:
    struct Answer {
        QString field;
        db::Value value;
        bool cancel;
    };
    std::deque<Answer> answers_;
};

}  // namespace quarin::test
