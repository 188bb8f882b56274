/*
 * Holds prepared pixels per picture record under one mutex. put adds an entry's bytes() to a
 * running total only when the entry fits the caller's budget, and take removes the entry and
 * subtracts its bytes() again.
 */
#include "generation/prepared_pictures.h"

#include "image/image_file_record.h"
#include "picture/prepared_pixels.h"

namespace galvora {

bool PreparedPictures::put(const std::shared_ptr<ZNImageFile>& record, std::shared_ptr<PreparedPixels> pixels,
                           uint64_t budget) {
    if (!record || !pixels) return false;
    const uint64_t size = pixels->bytes();
    if (size == 0) return false;
    const std::lock_guard lock(mutex_);
    // Example: with 300 bytes kept and a budget of 1000, pixels of 800 are refused (1100 > 1000).
    // A record already kept keeps its first pixels.
    if (bytes_ + size > budget || pixels_.count(record) != 0) return false;
    pixels_.emplace(record, std::move(pixels));
    bytes_ += size;
    return true;
}

std::shared_ptr<PreparedPixels> PreparedPictures::take(const std::shared_ptr<ZNImageFile>& record) {
    const std::lock_guard lock(mutex_);
    const auto found = pixels_.find(record);
    if (found == pixels_.end()) return nullptr;
    std::shared_ptr<PreparedPixels> pixels = std::move(found->second);
    pixels_.erase(found);
    bytes_ -= pixels->bytes();
    return pixels;
}

bool PreparedPictures::has(const std::shared_ptr<ZNImageFile>& record) const {
    const std::lock_guard lock(mutex_);
    return pixels_.count(record) != 0;
}

uint64_t PreparedPictures::bytes() const {
    const std::lock_guard lock(mutex_);
    return bytes_;
}

}  // namespace galvora
