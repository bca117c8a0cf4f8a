#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <stdexcept>
#include <vector>

namespace tindrel {

// A fixed number of equal blocks of T that read value-initialised until they are first written.
// A block takes memory on its first write access only, so a store of large capacity costs
// nothing while it holds nothing, and clearing it costs what was written, not the capacity.
// Clearing fills the written blocks in place: a span handed out stays valid for the store's life.
template <typename T, std::size_t MaxBlock> class LazyBlocks {
public:
    LazyBlocks(std::size_t count, std::size_t blockSize) : count_(count), blockSize_(blockSize) {
        if (blockSize > MaxBlock)
            throw std::invalid_argument("block larger than its store allows");
    }

    std::size_t count() const { return count_; }

    // Block `index` to write into: made value-initialised on the first call.
    std::span<T> write(std::size_t index) {
        if (blocks_.empty())
            blocks_.resize(count_);
        std::vector<T>& block = blocks_.at(index);
        if (block.empty()) {
            block.resize(blockSize_);
            written_.push_back(index);
        }
        return block;
    }

    // Block `index` to read: value-initialised while it was never written.
    std::span<const T> read(std::size_t index) const {
        if (index >= count_)
            throw std::out_of_range("block index");
        if (blocks_.empty() || blocks_[index].empty())
            return std::span(kUnwritten).first(blockSize_);
        return blocks_[index];
    }

    // Every block reads value-initialised again.
    void clear() {
        for (const std::size_t index : written_)
            std::ranges::fill(blocks_[index], T{});
    }

    // Equal when every block reads the same, whether or not it was written.
    bool operator==(const LazyBlocks& other) const {
        const auto same = [&](std::size_t index) {
            return std::ranges::equal(read(index), other.read(index));
        };
        return count_ == other.count_ && blockSize_ == other.blockSize_ &&
               std::ranges::all_of(written_, same) && std::ranges::all_of(other.written_, same);
    }

private:
    static constexpr std::array<T, MaxBlock> kUnwritten{};

    std::size_t count_;
    std::size_t blockSize_;
    // Empty until the first write, then count_ blocks, each empty until it is written.
    std::vector<std::vector<T>> blocks_;
    // The blocks written, in the order of their first write.
    std::vector<std::size_t> written_;
};

} // namespace tindrel
