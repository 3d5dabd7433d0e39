#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace quarin::views {

// Marked rows as row ids in the order the user marked them: what is sent
// to the instrument goes in that order, whatever the list's sort.
class OrderedSelection {
public:
    void Clear() { ids_.clear(); }
    bool Contains(std::int64_t id) const {
        return std::find(ids_.begin(), ids_.end(), id) != ids_.end();
    }
    // Adding a marked row keeps its first place.
    void Add(std::int64_t id) {
        if (!Contains(id))
            ids_.push_back(id);
    }
    void Remove(std::int64_t id) {
        ids_.erase(std::remove(ids_.begin(), ids_.end(), id), ids_.end());
    }
    // Drops ids that are no longer listed (after a delete or refresh).
    template <typename Listed>
    void KeepOnly(const Listed& listed) {
        ids_.erase(std::remove_if(ids_.begin(), ids_.end(),
                                  [&](std::int64_t id) {
                                      return std::find(listed.begin(), listed.end(), id) ==
                                             listed.end();
                                  }),
                   ids_.end());
    }
    const std::vector<std::int64_t>& Ids() const { return ids_; }
    bool IsEmpty() const { return ids_.empty(); }

private:
    std::vector<std::int64_t> ids_;
};

}  // namespace quarin::views
