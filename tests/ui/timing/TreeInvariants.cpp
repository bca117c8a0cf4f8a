/*
 * Checks a document that the tree editor produced and turns trees into indented text so tests can
 * compare them as strings. TreeOrderFaults walks High then Full, each format by position, and
 * within a format its frame rates by resolution and then its stills. It collects every config
 * number it meets in that order, then requires them to read 1, 2, … configCount. Fault lines pile
 * up in one string. TreeText reads a dialog's tree control and ExpectedTreeText renders
 * BuildTimingTree; both use two spaces per depth level.
 */
#include "TreeInvariants.h"

#include "timing/TreeEdits.h"
#include "ui/timing/TimingTreeView.h"

#include <algorithm>
#include <vector>

namespace tindrel::test {
namespace {

// Preorder walk that writes the given node itself at depth 0 before its children.
void Describe(const TimingTreeNode& node, int depth, std::string& text) {
    text += std::string(static_cast<std::size_t>(depth) * 2, ' ') + TimingTreeLabel(node) + "\n";
    for (const TimingTreeNode& child : node.children)
        Describe(child, depth + 1, text);
}

// Unlike Describe, the parent item is not written, only its descendants, starting at the given
// depth.
void DescribeItems(const Dialog& dialog, ControlId tree, TreeItemId parent, int depth,
                   std::string& text) {
    for (TreeItemId item : dialog.treeChildren(tree, parent)) {
        text += std::string(static_cast<std::size_t>(depth) * 2, ' ') +
                dialog.treeItemText(tree, item) + "\n";
        DescribeItems(dialog, tree, item, depth + 1, text);
    }
}

} // namespace

std::string TreeOrderFaults(const TimingTableDocument& document) {
    std::string faults;
    std::vector<std::size_t> order;
    auto check = [&](bool ok, const std::string& what) {
        if (!ok)
            faults += what + "\n";
    };
    // High is walked before Full because config numbers must keep rising across both speeds.
    for (Speed speed : {Speed::High, Speed::Full}) {
        const SpeedBlock& block = document.speed(speed);
        std::vector<std::uint8_t> positions;
        // A slot of 0 is unused and any other value is a 1-based position. For example {0,2,1}
        // gives {1,2}, which passes when formatCount is 2; a duplicate or a gap fails the position
        // check.
        for (std::uint8_t p : block.formatIndexOf)
            if (p != 0)
                positions.push_back(p);
        std::ranges::sort(positions);
        check(positions.size() == block.formatCount, "format count");
        for (std::size_t k = 0; k < positions.size(); ++k)
            check(positions[k] == k + 1, "format positions");
        for (std::size_t p = 1; p <= block.formatCount; ++p) {
            const FormatBlock& format = document.format(speed, p);
            const std::string where =
                "speed " + std::to_string(static_cast<int>(speed)) + " format " + std::to_string(p);
            for (std::size_t r = 1; r <= format.videoCount; ++r) {
                for (const FrameRateEntry& entry : document.frameRates(speed, p, r)) {
                    // The number joins the tree order before it is validated, so a bad number also
                    // shows up in the sequence check.
                    order.push_back(entry.config);
                    if (entry.config == 0 || entry.config > document.configCount) {
                        check(false,
                              where + " frame rate names config " + std::to_string(entry.config));
                        // Skipping the lookup keeps document.config from being asked for a number
                        // outside 1..configCount.
                        continue;
                    }
                    const ConfigRecord& config = document.config(entry.config);
                    check(config.formatIndex == p && config.resolutionIndex == r &&
                              config.frameInterval == entry.interval,
                          where + " config " + std::to_string(entry.config) + " place");
                }
            }
            for (std::size_t k = 1; k <= format.stillCount; ++k) {
                const std::uint8_t number = format.stillConfig[k - 1];
                order.push_back(number);
                if (number == 0 || number > document.configCount) {
                    check(false, where + " still names config " + std::to_string(number));
                    continue;
                }
                const ConfigRecord& config = document.config(number);
                // For stills, the resolution index must equal the still's position k, and no
                // interval is compared.
                check(config.formatIndex == p && config.resolutionIndex == k,
                      where + " still config " + std::to_string(number) + " place");
            }
        }
    }
    // Example: configCount 3 and order {1,3,2} reports "config 3 at tree place 2" and "config 2 at
    // tree place 3".
    check(order.size() == document.configCount, "configs in use");
    for (std::size_t k = 0; k < order.size(); ++k)
        check(order[k] == k + 1,
              "config " + std::to_string(order[k]) + " at tree place " + std::to_string(k + 1));
    // An empty string means no fault was found.
    return faults;
}

std::string TreeText(const Dialog& dialog, ControlId tree) {
    std::string text;
    DescribeItems(dialog, tree, kNoTreeItem, 0, text);
    return text;
}

std::string ExpectedTreeText(const TimingTableDocument& document) {
    std::string text;
    Describe(BuildTimingTree(document), 0, text);
    return text;
}

} // namespace tindrel::test
