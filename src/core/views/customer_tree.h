#pragma once

#include <QString>
#include <cstdint>
#include <vector>

namespace quarin {
class Translator;
}
namespace quarin::db {
class Connection;
}

// The tree of the customer page, built from the rows: the customer, its
// master data, its installations with their pages and measurements.
namespace quarin::views {

// The node kinds; each kind opens its own page when selected.
enum class TreeTag {
    Customer = 10,
    MasterData = 100,
    Installations = 200,
    Installation = 201,
    InstallationData = 202,
    Address = 203,
    Measurements = 204,
    Measurement = 205,
};

struct TreeNode {
    TreeTag tag = TreeTag::Customer;
    QString text;
    std::int64_t kid = 0, aid = 0, mid = 0;
    std::vector<TreeNode> children;
    bool expanded = false;
};

struct CustomerTree {
    std::vector<TreeNode> roots;
    // The child indexes from a root down to the node to select (the chosen
    // installation's measurements node); empty when none is selected.
    std::vector<int> selected;
};

struct TreeOptions {
    bool td6Edition = false;  // the edition without installation data pages
};

// The tree of one customer (by KID); `selectAid` > 0 selects that
// installation's measurements node when it belongs to the customer.
// Empty when the customer does not exist.
CustomerTree BuildCustomerTree(db::Connection& database, const Translator& texts, std::int64_t kid,
                               std::int64_t selectAid, const TreeOptions& options);

// The tree of installations without an owner (the installations table's
// selection), under one root node.
CustomerTree BuildInstallationsTree(db::Connection& database, const Translator& texts,
                                    const std::vector<std::int64_t>& aids,
                                    const TreeOptions& options);

// The node a path names; null when the path leads nowhere.
const TreeNode* NodeAt(const CustomerTree& tree, const std::vector<int>& path);

}  // namespace quarin::views
