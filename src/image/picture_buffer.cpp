/*
 * Keeps the process-wide pixel limit and the size check built on it, allocates, copies and moves
 * packed RGB pictures of three bytes per pixel, and lays a picture over white using a separate
 * alpha plane of one byte per pixel. make is the single path through which allocate,
 * allocate_for_overwrite and copy get storage, so every buffer they return has passed
 * dimensions_allowed. A buffer moved from is left with zero width and height.
 */
#include "image/picture_buffer.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>

#include "image/imaging_error.h"

namespace galvora {

namespace {
// Atomic, so set_pixel_limit may run while other threads check sizes.
std::atomic<int64_t> g_pixel_limit{kDefaultPixelLimit};
}

int64_t pixel_limit() { return g_pixel_limit.load(); }

// A zero or negative value brings back the default rather than refusing every picture.
void set_pixel_limit(int64_t pixels) { g_pixel_limit.store(pixels > 0 ? pixels : kDefaultPixelLimit); }

bool dimensions_allowed(int64_t width, int64_t height) {
    if (width <= 0 || height <= 0) return false;
    if (width > INT32_MAX || height > INT32_MAX) return false;
    // Both sides are at most INT32_MAX here, so the int64_t product cannot overflow: 2147483647 ×
    // 2147483647 is about 4.6e18, below INT64_MAX of about 9.2e18.
    return width * height <= pixel_limit();
}

PictureBuffer::PictureBuffer(PictureBuffer&& other) noexcept
    : data_(std::move(other.data_)), width_(other.width_), height_(other.height_) {
    other.width_ = 0;
    other.height_ = 0;
}

PictureBuffer& PictureBuffer::operator=(PictureBuffer&& other) noexcept {
    if (this != &other) {
        data_ = std::move(other.data_);
        width_ = other.width_;
        height_ = other.height_;
        other.width_ = 0;
        other.height_ = 0;
    }
    return *this;
}

PictureBuffer PictureBuffer::make(int32_t width, int32_t height, bool cleared) {
    if (width <= 0 || height <= 0) throw ImagingFailure(ImagingFault::bad_argument);
    if (!dimensions_allowed(width, height)) throw ImagingFailure(ImagingFault::too_large);
    PictureBuffer b;
    // Three bytes per pixel: 1000 × 500 gives 1,500,000 bytes.
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 3;
    b.data_.reset(static_cast<uint8_t*>(allocate_large_block(bytes)));
    if (!b.data_) throw ImagingFailure(ImagingFault::out_of_memory);
    // allocate clears the block; allocate_for_overwrite leaves it as it comes, for callers that
    // fill every byte, as copy does.
    if (cleared) std::memset(b.data_.get(), 0, bytes);
    b.width_ = width;
    b.height_ = height;
    return b;
}

PictureBuffer PictureBuffer::allocate(int32_t width, int32_t height) { return make(width, height, true); }

PictureBuffer PictureBuffer::allocate_for_overwrite(int32_t width, int32_t height) {
    return make(width, height, false);
}

PictureBuffer PictureBuffer::copy() const {
    if (empty()) return {};
    PictureBuffer b = allocate_for_overwrite(width_, height_);
    std::memcpy(b.data(), data(), size_bytes());
    return b;
}

void PictureBuffer::fit_block() {
    // Only a block larger than the picture by more than a sixteenth plus 4096 bytes is replaced:
    // for 1,500,000 bytes the block must exceed 1,597,846.
    if (empty() || block_bytes() <= size_bytes() + size_bytes() / 16 + 4096) return;
    std::unique_ptr<uint8_t[], LargeBlockDeleter> fitting(static_cast<uint8_t*>(allocate_fitting_block(size_bytes())));
    if (!fitting) throw ImagingFailure(ImagingFault::out_of_memory);
    std::memcpy(fitting.get(), data_.get(), size_bytes());
    // The old block is handed to its deleter as data_ takes the new one.
    data_ = std::move(fitting);
}

void PictureBuffer::release() {
    data_.reset();
    width_ = 0;
    height_ = 0;
}

// Only width and height are exchanged; the pixel bytes stay where they are.
void PictureBuffer::swap_dimensions() { std::swap(width_, height_); }

namespace {

template <class Blend>
void over_white(PictureBuffer& picture, const AlphaPlane& alpha, Blend blend) {
    // A plane without exactly one value per pixel is ignored and the picture is left unchanged.
    if (alpha.size() != picture.size_bytes() / 3) return;
    uint8_t* p = picture.data();
    for (const uint8_t a : alpha) {
        if (a != 255)
            for (int c = 0; c < 3; ++c) p[c] = blend(p[c], a);
        p += 3;
    }
}

}  // namespace

void lay_over_white(PictureBuffer& picture, const AlphaPlane& alpha) {
    over_white(picture, alpha, on_white);
}

void lay_premultiplied_over_white(PictureBuffer& picture, const AlphaPlane& alpha) {
    // Premultiplied colour over white is c + 255 − a, capped at 255: c 100 with a 128 gives 227.
    over_white(picture, alpha, [](unsigned c, unsigned a) { return static_cast<uint8_t>(std::min(255u, c + 255u - a)); });
}

// An empty plane also counts as all transparent.
bool all_transparent(const AlphaPlane& alpha) {
    for (const uint8_t a : alpha)
        if (a != 0) return false;
    return true;
}

}  // namespace galvora
