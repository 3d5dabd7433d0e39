#pragma once

#include <QByteArray>
#include <QHash>
#include <QStringList>

#include "records/block_source.h"

namespace quarin::records::test {

// Replies by command; a command without a reply fails like a dead link.
// Every command asked is recorded, so a test can check the exact requests.
class FixtureBlockSource final : public BlockSource {
public:
    void Set(const QString& command, QByteArray reply) {
        replies_.insert(command, std::move(reply));
    }
    std::optional<QByteArray> Exchange(const QString& command) override {
        requests_.push_back(command);
        const auto it = replies_.find(command);
        if (it == replies_.end())
            return std::nullopt;
        return it.value();
    }
    const QStringList& Requests() const { return requests_; }

private:
    QHash<QString, QByteArray> replies_;
    QStringList requests_;
};

}  // namespace quarin::records::test
