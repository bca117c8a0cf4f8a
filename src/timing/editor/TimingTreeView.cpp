/*
 * Builds a tree of TimingTreeNode values from a TimingTableDocument and mirrors it into a dialog's
 * tree control. BuildTimingTree walks the speeds and their present formats. Under each format it
 * adds the Video branch with resolutions and frame rates, and the Still branch when the format has
 * stills. refresh reconciles that tree with the nodes already shown, reusing item ids for children
 * that match. It then refills nodes_, an id-indexed table of pointers into roots_ that nodeOf and
 * placeOf read; those pointers hold only until the next refresh replaces roots_.
 */
#include "timing/editor/TimingTreeView.h"

#include <array>
#include <cstdio>

namespace tindrel {
namespace {

using Level = TreePlace::Level;

// Indexed by the FormatType value cast to an index, as kSpeedNames is by Speed.
constexpr std::array<const char*, kFormatsPerSpeed> kTypeNames{"YUY2", "MJPG", "RAW"};
constexpr std::array<const char*, kSpeedCount> kSpeedNames{"High Speed", "Full Speed"};

// Gives e.g. "640 x 480" for 640 and 480; the 32-char buffer truncates longer text rather than
// overflowing.
std::string SizeText(const ConfigRecord& record) {
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%d x %d", record.outputWidth, record.outputHeight);
    return text.data();
}

// Config numbers are 1-based; 0 (a resolution without frame rates) or a number past
// kConfigCapacity yields a static default record instead of calling document.config.
const ConfigRecord& ConfigOrEmpty(const TimingTableDocument& document, std::size_t number) {
    static const ConfigRecord none{};
    return number >= 1 && number <= kConfigCapacity ? document.config(number) : none;
}

TimingTreeNode Node(TreePlace place, std::string key, std::string label) {
    return TimingTreeNode{kNoTreeItem, place, std::move(key), std::move(label), {}};
}

// Resolutions are keyed by size text and frame rates by interval, so a renumbered config leaves
// keys unchanged and reconcile keeps the items; a resolution's size comes from its first frame
// rate's config.
TimingTreeNode VideoBranch(const TimingTableDocument& document, Speed speed, std::size_t p) {
    TimingTreeNode video = Node({Level::Video, speed, p}, "Video", "Video");
    const FormatBlock& block = document.format(speed, p);
    for (std::size_t r = 1; r <= block.videoCount; ++r) {
        const auto rates = document.frameRates(speed, p, r);
        const ConfigRecord& first =
            ConfigOrEmpty(document, rates.empty() ? 0 : rates.front().config);
        std::string size = SizeText(first);
        TimingTreeNode resolution = Node({Level::Resolution, speed, p, r}, size, size);
        resolution.children.reserve(rates.size());
        for (std::size_t k = 0; k < rates.size(); ++k) {
            resolution.children.push_back(Node({Level::FrameRate, speed, p, r, k + 1},
                                               std::to_string(rates[k].interval),
                                               FrameRateCaption(rates[k])));
        }
        video.children.push_back(std::move(resolution));
    }
    return video;
}

// Each still is keyed by size alone while its label also shows the config number, so a renumbering
// only relabels the item.
TimingTreeNode StillBranch(const TimingTableDocument& document, Speed speed, std::size_t p) {
    TimingTreeNode still = Node({Level::Still, speed, p}, "Still", "Still");
    const FormatBlock& block = document.format(speed, p);
    for (std::size_t k = 1; k <= block.stillCount; ++k) {
        const std::uint8_t number = block.stillConfig[k - 1];
        const std::string size = SizeText(ConfigOrEmpty(document, number));
        still.children.push_back(Node({Level::StillItem, speed, p, k}, size,
                                      size + " (" + std::to_string(number) + ")"));
    }
    return still;
}

} // namespace

TimingTreeNode BuildTimingTree(const TimingTableDocument& document) {
    TimingTreeNode root = Node({}, "Timing Table", "Timing Table");
    for (Speed speed : {Speed::High, Speed::Full}) {
        const auto s = static_cast<std::size_t>(speed);
        TimingTreeNode speedNode = Node({Level::Speed, speed}, kSpeedNames[s], kSpeedNames[s]);
        // The clamp keeps a formatCount above kFormatsPerSpeed from reaching past the format
        // table; positions with no format type are skipped.
        const std::size_t formats =
            std::min<std::size_t>(document.speed(speed).formatCount, kFormatsPerSpeed);
        for (std::size_t p = 1; p <= formats; ++p) {
            const auto type = FormatTypeAt(document, speed, p);
            if (!type)
                continue;
            const char* name = kTypeNames[static_cast<std::size_t>(*type)];
            TimingTreeNode format = Node({Level::Format, speed, p}, name, name);
            // Video is always added, Still only when stillCount > 0, so deleting the last still
            // drops the Still node on the next refresh.
            format.children.push_back(VideoBranch(document, speed, p));
            if (document.format(speed, p).stillCount > 0)
                format.children.push_back(StillBranch(document, speed, p));
            speedNode.children.push_back(std::move(format));
        }
        root.children.push_back(std::move(speedNode));
    }
    return root;
}

void TimingTreeView::refresh(const TimingTableDocument& document) {
    std::vector<TimingTreeNode> wanted;
    wanted.push_back(BuildTimingTree(document));
    // Shown nodes are moved out of roots_ into the new vector, so every pointer in nodes_ is stale
    // here; clearing before index makes ids of removed items map to null.
    roots_ = reconcile(kNoTreeItem, roots_, wanted);
    std::fill(nodes_.begin(), nodes_.end(), nullptr);
    for (const TimingTreeNode& root : roots_)
        index(root);
}

// Matches the wanted children with those shown, in order: by place while both sides have as
// many left, else by key. A shown child that matches keeps its item (its label changed if
// needed), the shown children skipped on the way are removed, and a wanted child without a match
// is inserted after the previous one.
std::vector<TimingTreeNode> TimingTreeView::reconcile(TreeItemId parent,
                                                      std::vector<TimingTreeNode>& shown,
                                                      std::vector<TimingTreeNode>& wanted) {
    std::vector<TimingTreeNode> result;
    result.reserve(wanted.size());
    std::size_t next = 0;
    // Starting at kTreeFirst puts a child inserted before any match at the front.
    TreeItemId previous = kTreeFirst;
    for (std::size_t w = 0; w < wanted.size(); ++w) {
        TimingTreeNode& want = wanted[w];
        std::size_t match = next;
        // As many left on both sides: the same children, some of them changed (a new size, a
        // new order); otherwise look ahead for the key.
        const bool sameCount = shown.size() - std::min(next, shown.size()) == wanted.size() - w;
        while (!sameCount && match < shown.size() && shown[match].key != want.key)
            ++match;
        TimingTreeNode node;
        // Shown children skipped on the way are removed; e.g. shown [A, B, C] and wanted [A, C]
        // removes B when C is found.
        if (match < shown.size()) {
            for (std::size_t k = next; k < match; ++k)
                dialog_.removeTreeItem(tree_, shown[k].item);
            node = std::move(shown[match]);
            next = match + 1;
            if (node.label != want.label)
                dialog_.setTreeItemText(tree_, node.item, want.label);
        } else {
            // Past the last child shown, a new child goes last: the cheap place for a whole
            // new branch.
            const TreeItemId after = next < shown.size() ? previous : kTreeLast;
            node.item = dialog_.insertTreeItem(tree_, parent, want.label, after);
        }
        node.place = want.place;
        node.key = std::move(want.key);
        node.label = std::move(want.label);
        // A new item has no children, so its whole branch is inserted, each child after kTreeLast.
        node.children = reconcile(node.item, node.children, want.children);
        previous = node.item;
        result.push_back(std::move(node));
    }
    for (std::size_t k = next; k < shown.size(); ++k)
        dialog_.removeTreeItem(tree_, shown[k].item);
    return result;
}

void TimingTreeView::index(const TimingTreeNode& node) {
    const auto at = static_cast<std::size_t>(node.item);
    if (at >= nodes_.size())
        nodes_.resize(std::max(at + 1, nodes_.size() * 2), nullptr);
    nodes_[at] = &node;
    for (const TimingTreeNode& child : node.children)
        index(child);
}

const TimingTreeNode* TimingTreeView::nodeOf(TreeItemId item) const {
    const auto at = static_cast<std::size_t>(item);
    return item > kNoTreeItem && at < nodes_.size() ? nodes_[at] : nullptr;
}

std::optional<TreePlace> TimingTreeView::placeOf(TreeItemId item) const {
    const TimingTreeNode* node = nodeOf(item);
    return node != nullptr ? std::optional<TreePlace>(node->place) : std::nullopt;
}

// Walks down from the roots: at each level it returns the node whose place equals the target, or
// descends into the first node that leads to it. Places compare on every field, so unused fields
// must be 0 as BuildTimingTree leaves them. E.g. a Format place with rate 1 descends into its
// format, finds no child that leads, and gives kNoTreeItem.
TreeItemId TimingTreeView::itemAt(const TreePlace& place) const {
    const std::vector<TimingTreeNode>* level = &roots_;
    while (true) {
        const TimingTreeNode* step = nullptr;
        for (const TimingTreeNode& node : *level) {
            if (node.place == place)
                return node.item;
            const TreePlace& at = node.place;
            // A node leads when it is an ancestor of the place: the root always, a speed for the
            // same speed, a format for the same position, Video for resolutions and frame rates,
            // Still for still items, and a resolution for its own frame rates.
            const bool leads =
                at.level == Level::Root ||
                (at.speed == place.speed &&
                 (at.level == Level::Speed ||
                  (at.position == place.position &&
                   (at.level == Level::Format ||
                    (at.level == Level::Video &&
                     (place.level == Level::Resolution || place.level == Level::FrameRate)) ||
                    (at.level == Level::Still && place.level == Level::StillItem) ||
                    (at.level == Level::Resolution && at.resolution == place.resolution &&
                     place.level == Level::FrameRate)))));
            if (leads) {
                step = &node;
                break;
            }
        }
        if (step == nullptr)
            return kNoTreeItem;
        level = &step->children;
    }
}

} // namespace tindrel
