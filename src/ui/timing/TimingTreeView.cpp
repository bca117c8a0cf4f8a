/*
 * Turns a timing table document into a tree of nodes and keeps a dialog's tree control in step
 * with it. BuildTimingTree walks the speeds, the typed formats in each, each format's Video branch
 * of resolutions and frame rates, and an optional Still branch. Into each node it packs a key for
 * matching siblings and a shows value that the label is made from. refresh builds that tree,
 * reconciles it against the nodes already shown, and then rebuilds the item-id index. nodeOf,
 * placeOf and itemAt answer from the shown nodes, so they reflect the document as of the last
 * refresh.
 */
#include "ui/timing/TimingTreeView.h"

#include <array>
#include <cstdio>

namespace tindrel {
namespace {

using Level = TreePlace::Level;

// Label tables indexed by a format type's and a speed's numeric values, which the Format and Speed
// nodes carry in shows.
constexpr std::array<const char*, kFormatsPerSpeed> kTypeNames{"YUY2", "MJPG", "RAW"};
constexpr std::array<const char*, kSpeedCount> kSpeedNames{"High Speed", "Full Speed"};

// Prints the two values, each cast to unsigned, as "W x H" into a fixed 32-byte buffer.
std::string SizeText(std::uint64_t width, std::uint64_t height) {
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%u x %u", static_cast<unsigned>(width),
                  static_cast<unsigned>(height));
    return text.data();
}

// Packs the output size of config `number` as width << 16 | height. A number outside
// 1..kConfigCapacity gives 0, so a missing config yields a zero size. For 640 x 480, 640 << 16 =
// 41943040, plus 480 gives 41943520.
std::uint32_t SizeOf(const TimingTableDocument& document, std::size_t number) {
    if (number < 1 || number > kConfigCapacity)
        return 0;
    const ConfigRecord& record = document.config(number);
    return static_cast<std::uint32_t>(record.outputWidth) << 16 | record.outputHeight;
}

// A node with no item and no label yet; reconcile assigns the item and makes the label only when
// it inserts or relabels the node.
TimingTreeNode Node(TreePlace place, std::uint32_t key, std::uint64_t shows) {
    return TimingTreeNode{kNoTreeItem, place, key, shows, {}, {}};
}

TimingTreeNode VideoBranch(const TimingTableDocument& document, Speed speed, std::size_t p) {
    // Video's key 0 against Still's key 1 keeps the two branches apart when a Still branch appears
    // or goes.
    TimingTreeNode video = Node({Level::Video, speed, p}, 0, 0);
    const FormatBlock& block = document.format(speed, p);
    video.children.reserve(block.videoCount);
    for (std::size_t r = 1; r <= block.videoCount; ++r) {
        const auto rates = document.frameRates(speed, p, r);
        // A resolution takes its size from the config of its first frame rate; with no frame rates
        // it asks SizeOf for config 0 and gets 0. The size is both key and shows, so sibling
        // resolutions match by size whatever their config numbers are.
        const std::uint32_t size = SizeOf(document, rates.empty() ? 0 : rates.front().config);
        TimingTreeNode resolution = Node({Level::Resolution, speed, p, r}, size, size);
        resolution.children.reserve(rates.size());
        for (std::size_t k = 0; k < rates.size(); ++k) {
            // A frame rate matches by interval alone. Its label also needs the config, so shows
            // packs interval << 8 | config: interval 1000 with config 3 gives 256003.
            resolution.children.push_back(
                Node({Level::FrameRate, speed, p, r, k + 1}, rates[k].interval,
                     static_cast<std::uint64_t>(rates[k].interval) << 8 | rates[k].config));
        }
        video.children.push_back(std::move(resolution));
    }
    return video;
}

TimingTreeNode StillBranch(const TimingTableDocument& document, Speed speed, std::size_t p) {
    TimingTreeNode still = Node({Level::Still, speed, p}, 1, 0);
    const FormatBlock& block = document.format(speed, p);
    still.children.reserve(block.stillCount);
    for (std::size_t k = 1; k <= block.stillCount; ++k) {
        // Still numbers in the place count from 1, while stillConfig is indexed from 0.
        const std::uint8_t number = block.stillConfig[k - 1];
        const std::uint32_t size = SizeOf(document, number);
        // shows is size << 8 | config number, 40 bits in all, which the StillItem label splits
        // back into width, height and number.
        still.children.push_back(Node({Level::StillItem, speed, p, k}, size,
                                      static_cast<std::uint64_t>(size) << 8 | number));
    }
    return still;
}

} // namespace

// The root always gets both speed nodes, even when a speed has no formats.
TimingTreeNode BuildTimingTree(const TimingTableDocument& document) {
    TimingTreeNode root = Node({}, 0, 0);
    for (Speed speed : {Speed::High, Speed::Full}) {
        const auto s = static_cast<std::uint32_t>(speed);
        // The speed's numeric value serves as both key and shows, and its label indexes
        // kSpeedNames with it.
        TimingTreeNode speedNode = Node({Level::Speed, speed}, s, s);
        // Never more formats than kFormatsPerSpeed, whatever formatCount holds.
        const std::size_t formats =
            std::min<std::size_t>(document.speed(speed).formatCount, kFormatsPerSpeed);
        for (std::size_t p = 1; p <= formats; ++p) {
            const auto type = FormatTypeAt(document, speed, p);
            // A position with no format type gets no node; its siblings keep their own positions
            // in their places.
            if (!type)
                continue;
            const auto t = static_cast<std::uint32_t>(*type);
            TimingTreeNode format = Node({Level::Format, speed, p}, t, t);
            format.children.push_back(VideoBranch(document, speed, p));
            // The Still branch exists only while the format has at least one still.
            if (document.format(speed, p).stillCount > 0)
                format.children.push_back(StillBranch(document, speed, p));
            speedNode.children.push_back(std::move(format));
        }
        root.children.push_back(std::move(speedNode));
    }
    return root;
}

// Unpacks shows the way BuildTimingTree packed it. kSpeedNames.at and kTypeNames.at throw
// std::out_of_range for a value past their tables.
std::string TimingTreeLabel(const TimingTreeNode& node) {
    const std::uint64_t shows = node.shows;
    switch (node.place.level) {
    case Level::Root:
        return "Timing Table";
    case Level::Speed:
        return kSpeedNames.at(shows);
    case Level::Format:
        return kTypeNames.at(shows);
    case Level::Video:
        return "Video";
    case Level::Still:
        return "Still";
    case Level::Resolution:
        // For example, 41943520 >> 16 = 640 and 41943520 & 0xFFFF = 480, giving "640 x 480".
        return SizeText(shows >> 16, shows & 0xFFFF);
    case Level::FrameRate:
        return FrameRateCaption(
            {static_cast<std::uint16_t>(shows >> 8), static_cast<std::uint8_t>(shows & 0xFF)});
    case Level::StillItem:
        // Past the config number in the low byte, bits 24 and up hold the width and bits 8 to 23
        // the height.
        return SizeText(shows >> 24, (shows >> 8) & 0xFFFF) + " (" + std::to_string(shows & 0xFF) +
               ")";
    }
    return {};
}

// The document's tree is wrapped as the single wanted root, so the root item also goes through
// reconcile.
void TimingTreeView::refresh(const TimingTableDocument& document) {
    std::vector<TimingTreeNode> wanted;
    wanted.push_back(BuildTimingTree(document));
    reconcile(kNoTreeItem, roots_, wanted);
    // reconcile inserts and erases in the node vectors, which can move nodes. Every stored pointer
    // is therefore dropped and the index rebuilt from where the nodes now lie.
    std::fill(nodes_.begin(), nodes_.end(), nullptr);
    for (const TimingTreeNode& root : roots_)
        index(root);
}

// Brings the children shown in line with the wanted ones, in place. They are matched in order:
// by place while both sides have as many left, else by key. A shown child that matches keeps
// its item (its label changed if needed), the shown children skipped on the way are removed,
// and a wanted child without a match is inserted after the previous one.
void TimingTreeView::reconcile(TreeItemId parent, std::vector<TimingTreeNode>& shown,
                               std::vector<TimingTreeNode>& wanted) {
    // kTreeFirst makes a child inserted before any match go first under its parent.
    TreeItemId previous = kTreeFirst;
    std::size_t at = 0;
    for (std::size_t w = 0; w < wanted.size(); ++w, ++at) {
        TimingTreeNode& want = wanted[w];
        std::size_t match = at;
        // True when the shown children from at onward are as many as the wanted ones from w
        // onward. In that case the child at at is taken without comparing keys.
        const bool sameCount = shown.size() - std::min(at, shown.size()) == wanted.size() - w;
        // Otherwise search ahead by key. For example, with shown keys A B C and wanted A C, A
        // matches at 0. For C, two shown are left against one wanted, so the search passes B to
        // index 2; B's item is removed and C is kept.
        while (!sameCount && match < shown.size() && shown[match].key != want.key)
            ++match;
        if (match < shown.size()) {
            for (std::size_t k = at; k < match; ++k)
                dialog_.removeTreeItem(tree_, shown[k].item);
            shown.erase(shown.begin() + static_cast<std::ptrdiff_t>(at),
                        shown.begin() + static_cast<std::ptrdiff_t>(match));
            TimingTreeNode& node = shown[at];
            // A label is remade only when what it shows or its level has changed, and the item's
            // text is set only when the new label differs.
            if (node.shows != want.shows || node.place.level != want.place.level) {
                std::string label = TimingTreeLabel(want);
                if (label != node.label)
                    dialog_.setTreeItemText(tree_, node.item, label);
                node.label = std::move(label);
            }
        } else {
            // Past the last child shown, a new child goes last: the cheap place for a whole
            // new branch.
            const TreeItemId after = at < shown.size() ? previous : kTreeLast;
            TimingTreeNode made;
            made.label = TimingTreeLabel(want);
            made.item = dialog_.insertTreeItem(tree_, parent, made.label, after);
            shown.insert(shown.begin() + static_cast<std::ptrdiff_t>(at), std::move(made));
        }
        TimingTreeNode& node = shown[at];
        // Place, key and shows always take the wanted values, even for a matched node, so placeOf
        // reports the current place.
        node.place = want.place;
        node.key = want.key;
        node.shows = want.shows;
        // Children are reconciled under the node's own item, depth first.
        reconcile(node.item, node.children, want.children);
        previous = node.item;
    }
    // Any shown children left past the last wanted one are removed from the control and from the
    // vector.
    for (std::size_t k = at; k < shown.size(); ++k)
        dialog_.removeTreeItem(tree_, shown[k].item);
    shown.erase(shown.begin() + static_cast<std::ptrdiff_t>(std::min(at, shown.size())),
                shown.end());
}

// Stores a pointer to each node under its item id. The table grows to at least double its size, so
// repeated growth stays cheap.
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
    // Ids at or below kNoTreeItem, and ids beyond the table, give null.
    return item > kNoTreeItem && at < nodes_.size() ? nodes_[at] : nullptr;
}

std::optional<TreePlace> TimingTreeView::placeOf(TreeItemId item) const {
    const TimingTreeNode* node = nodeOf(item);
    return node != nullptr ? std::optional<TreePlace>(node->place) : std::nullopt;
}

// Walks down from the roots. At each level it returns the item of a node whose place equals place;
// otherwise it steps into the child that can contain the place, and gives kNoTreeItem when none
// can.
TreeItemId TimingTreeView::itemAt(const TreePlace& place) const {
    const std::vector<TimingTreeNode>* level = &roots_;
    while (true) {
        const TimingTreeNode* step = nullptr;
        for (const TimingTreeNode& node : *level) {
            if (node.place == place)
                return node.item;
            const TreePlace& at = node.place;
            // A node leads to place when it is the root or the place's speed node. On the same
            // speed and position it also leads when it is the format, the Video branch for a
            // resolution or frame rate, the Still branch for a still, or the same-numbered
            // resolution for a frame rate.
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
