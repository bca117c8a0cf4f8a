/*
 * Allocates one buffer per entry of kSectionInfos through the given allocator, sizes and fills
 * each one, and builds the image from them. A section that fails to allocate reports a message,
 * and the image is then not built.
 */
#include "image/BurnImage.h"

#include "image/ImageMessages.h"

#include <new>

namespace tindrel {

std::vector<std::uint8_t> AllocateErased(std::size_t capacity) {
    // Every byte starts as kErasedByte.
    return std::vector<std::uint8_t>(capacity, kErasedByte);
}

std::unique_ptr<BurnImage> BurnImage::Create(MessageSink& sink, const SectionAllocator& allocate) {
    std::vector<SourceSection> sections;
    sections.reserve(kSectionInfos.size());
    bool complete = true;
    for (const auto& info : kSectionInfos) {
        try {
            auto storage = allocate(info.capacity);
            // Resized to the capacity, so an allocator that returns a different size still yields
            // a full section; a bad_alloc from here is caught as well.
            storage.resize(info.capacity);
            SourceSection section(std::move(storage));
            section.fill();
            sections.push_back(std::move(section));
        } catch (const std::bad_alloc&) {
            // The loop goes on after a failure, so each section that cannot be allocated reports
            // its own message.
            sink.message(MessageOf(ImageMessage::MemoryAllocateFail));
            complete = false;
        }
    }
    if (!complete)
        return nullptr;
    // A plain new, because the constructor is private and make_unique could not reach it.
    return std::unique_ptr<BurnImage>(new BurnImage(std::move(sections)));
}

} // namespace tindrel
