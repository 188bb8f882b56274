#pragma once
// The pixels made of the run's pictures before their turn (while the run
// learns which pictures can be made, and on the worker threads ahead of the
// run), by picture record, until each picture's making in its turn takes
// them; and the memory they hold, which counts against the budget of the
// pictures taken ahead. Used from several threads.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

namespace galvora {

class ZNImageFile;
struct PreparedPixels;

class PreparedPictures {
public:
    // Keeps pixels for the record's picture when, with those kept already,
    // they stay within `budget` bytes. False when they are not kept.
    bool put(const std::shared_ptr<ZNImageFile>& record, std::shared_ptr<PreparedPixels> pixels, uint64_t budget);
    // The pixels kept for the record's picture (null: none); they are no
    // longer kept.
    std::shared_ptr<PreparedPixels> take(const std::shared_ptr<ZNImageFile>& record);
    bool has(const std::shared_ptr<ZNImageFile>& record) const;
    // The memory the pixels kept hold, in bytes.
    uint64_t bytes() const;

private:
    mutable std::mutex mutex_;
    std::map<std::shared_ptr<ZNImageFile>, std::shared_ptr<PreparedPixels>> pixels_;
    uint64_t bytes_ = 0;
};

}  // namespace galvora
