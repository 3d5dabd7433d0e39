/*
 * Builds the tree of the customer page from database rows and resolves a path of child indexes
 * back to a node. Both builders create their nodes through Leaf and hand every installation row to
 * InstallationNode, which adds the pages and measurements below it. The order in which children
 * are appended matters, because the `selected` path is made of child positions that NodeAt later
 * follows from the roots down.
 */
#include "views/customer_tree.h"

#include "base/date_time_text.h"
#include "base/translator.h"
#include "db/connection.h"
#include "db/table.h"
#include "views/customer_lists.h"

namespace quarin::views {
namespace {

constexpr QStringView kWindow = u"formMdat";

// Ids that are not passed stay 0, so a customer page carries aid 0 and mid 0, and an installation
// page carries mid 0. The text is taken by value and moved into the node.
TreeNode Leaf(TreeTag tag, QString text, std::int64_t kid, std::int64_t aid = 0,
              std::int64_t mid = 0) {
    TreeNode node;
    node.tag = tag;
    node.text = std::move(text);
    node.kid = kid;
    node.aid = aid;
    node.mid = mid;
    return node;
}

// The installation's node with its pages and its measurements.
TreeNode InstallationNode(db::Connection& database, const Translator& texts,
                          const db::Record& installation, QString text,
                          const TreeOptions& options) {
    const std::int64_t kid = installation.Int(u"KID");
    const std::int64_t aid = installation.Int(u"AID");
    TreeNode node = Leaf(TreeTag::Installation, std::move(text), kid, aid);
    // With td6Edition this page is left out and the positions after it move up: the measurements
    // node is child 2 normally and child 1 in that edition.
    if (!options.td6Edition)
        node.children.push_back(
            Leaf(TreeTag::InstallationData, texts.GetText(kWindow, u"@Anlagedaten"), kid, aid));
    node.children.push_back(Leaf(TreeTag::Address, texts.GetText(kWindow, u"@Adresse"), kid, aid));
    TreeNode measurements =
        Leaf(TreeTag::Measurements, texts.GetText(kWindow, u"@Messungen"), kid, aid);
    // Without a positive AID no query is run, but the measurements node is still added below, just
    // without children.
    if (aid > 0) {
        db::Query query = InstallationMeasurementsQuery(database, aid);
        // These are the three fields that the loop reads: MID for the node's id, Zeit and
        // Bezeichnung for its text.
        query.Fields(
            {QStringLiteral("MID"), QStringLiteral("Zeit"), QStringLiteral("Bezeichnung")});
        for (const db::Record& m : query.Rows(query.RowIds())) {
            measurements.children.push_back(
                Leaf(TreeTag::Measurement,
                     DisplayDateTime(m.Get(u"Zeit").ToDateTime()) + u' ' + m.Text(u"Bezeichnung"),
                     kid, aid, m.Int(u"MID")));
        }
    }
    // The measurements node has to stay the last child, since BuildCustomerTree finds it through
    // `children.back()` and `size() - 1`.
    node.children.push_back(std::move(measurements));
    return node;
}

}  // namespace

CustomerTree BuildCustomerTree(db::Connection& database, const Translator& texts, std::int64_t kid,
                               std::int64_t selectAid, const TreeOptions& options) {
    CustomerTree tree;
    db::Table kunden(database, u"Kunden");
    const std::optional<db::Record> customer = kunden.Find(kunden.ByIndex(u"ID"), {db::Value(kid)});
    // An unknown customer or a KID of 0 or less gives a tree with no roots and no selection, so
    // NodeAt returns null for every path into it.
    if (!customer || kid <= 0)
        return tree;
    TreeNode root =
        Leaf(TreeTag::Customer, customer->Text(u"Name1") + u' ' + customer->Text(u"Ort"), kid);
    root.expanded = true;
    // Master data is appended first and the installations node second; the fixed 1 in the
    // `selected` path relies on this.
    root.children.push_back(Leaf(TreeTag::MasterData, texts.GetText(kWindow, u"@Stammdaten"), kid));
    TreeNode installations = Leaf(TreeTag::Installations, texts.GetText(kWindow, u"@Anlagen"), kid);
    const db::Query query = CustomerInstallationsQuery(database, kid);
    for (const db::Record& a : query.Rows(query.RowIds())) {
        TreeNode node = InstallationNode(
            database, texts, a, a.Text(u"Anlagennr") + u' ' + a.Text(u"AnlagenArt"), options);
        if (selectAid > 0 && a.Int(u"AID") == selectAid) {
            // Only the chosen installation opens, down to its measurements.
            installations.expanded = true;
            node.expanded = true;
            node.children.back().expanded = true;
            // The path reads root 0, installations node 1, this installation, its last child. The
            // node is not appended yet, so the current child count is the index it is about to
            // get. For the third installation outside the td6 edition the path is {0, 1, 2, 2}.
            tree.selected = {0, 1, static_cast<int>(installations.children.size()),
                             static_cast<int>(node.children.size()) - 1};
        }
        installations.children.push_back(std::move(node));
    }
    root.children.push_back(std::move(installations));
    tree.roots.push_back(std::move(root));
    return tree;
}

CustomerTree BuildInstallationsTree(db::Connection& database, const Translator& texts,
                                    const std::vector<std::int64_t>& aids,
                                    const TreeOptions& options) {
    CustomerTree tree;
    // The root stands for no customer and therefore has KID 0; it is added even when no
    // installation is found.
    TreeNode root = Leaf(TreeTag::Installations, texts.GetText(kWindow, u"@Anlagen"), 0);
    root.expanded = true;
    db::Table anlagen(database, u"Anlagen");
    for (std::int64_t aid : aids) {
        // An AID without a row is skipped, so a child's position can differ from the position of
        // its AID in `aids`.
        const std::optional<db::Record> a = anlagen.Find(anlagen.ByIndex(u"AID"), {db::Value(aid)});
        if (!a)
            continue;
        const QString name = a->Text(u"Name");
        const QString kind = a->Text(u"AnlagenArt");
        // A name and a kind give "Name [Kind]", a name alone stands as it is, and without a name
        // the AID is shown even if a kind is known.
        QString text = name;
        if (!name.isEmpty() && !kind.isEmpty())
            text = name + QStringLiteral(" [") + kind + u']';
        else if (name.isEmpty())
            text = QString::number(aid);
        root.children.push_back(InstallationNode(database, texts, *a, text, options));
    }
    // The first installation found is selected. The path must stay empty when there is none,
    // because {0, 0} would lead nowhere.
    if (!root.children.empty())
        tree.selected = {0, 0};
    tree.roots.push_back(std::move(root));
    return tree;
}

// The first index picks a root and each further one a child of the node reached so far. The
// returned pointer points into `tree`, so it is valid only as long as the tree lives and its node
// lists are not changed.
const TreeNode* NodeAt(const CustomerTree& tree, const std::vector<int>& path) {
    if (path.empty() || path.front() < 0 || path.front() >= static_cast<int>(tree.roots.size()))
        return nullptr;
    const TreeNode* node = &tree.roots[static_cast<std::size_t>(path.front())];
    for (std::size_t i = 1; i < path.size(); ++i) {
        if (path[i] < 0 || path[i] >= static_cast<int>(node->children.size()))
            return nullptr;
        node = &node->children[static_cast<std::size_t>(path[i])];
    }
    return node;
}

}  // namespace quarin::views
