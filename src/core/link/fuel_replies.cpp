/*
 * Picks single fields out of the fuel replies by a position that NextField moves on with each
 * call.
 */
#include "link/fuel_replies.h"

#include <algorithm>
#include <cstdint>

#include "base/text_helpers.h"
#include "link/reply_parsing.h"

namespace quarin {
namespace {

constexpr int kMaxFuels = 17;

}  // namespace

int ParseFuelCount(const QString& reply) {
    int position = 1;
    const std::int64_t count = ParseIntLenient(NextField(reply, position));
    return static_cast<int>(std::clamp<std::int64_t>(count, 0, kMaxFuels));
}

QString ParseFuelName(const QString& reply) {
    int field = 1;
    // The first two fields are read only to move the position on.
    NextField(reply, field);
    NextField(reply, field);
    return NextField(reply, field);
}

}  // namespace quarin
