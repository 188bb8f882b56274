#include "image/colour_conversion.h"

#include <lcms2.h>
#include <lcms2_plugin.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "image/pixel/split_rows.h"

namespace galvora {

namespace {

// A colour moved by no more than this (of 255) is as good as unmoved: the
// sRGB profiles of different makers differ by rounding.
constexpr int kTrace = 2;

// lcms2 within bounds. Every profile is read in a context of its own, whose
// allocator refuses what passes the profile's budget: what its tables can
// take in memory (the tables are in the profile, some stored at half the
// size lcms2 keeps them at) and what a transform needs beside them (the
// sRGB profile, curves sampled to tables, the table of the optimised
// transform: a few MB at most). A profile that claims tables it does not
// hold (a few bytes declaring a grid of millions of points) so fails at its
// first large allocation instead of taking gigabytes before it finds the
// data missing.
constexpr size_t kBudgetBesideTables = 16u << 20;
constexpr size_t kBudgetPerProfileByte = 8;

struct Budget {
    size_t limit = 0;
    std::atomic<size_t> used{0};
    bool take(size_t bytes) {
        size_t now = used.load(std::memory_order_relaxed);
        do {
            if (bytes > limit || now > limit - bytes) return false;
        } while (!used.compare_exchange_weak(now, now + bytes, std::memory_order_relaxed));
        return true;
    }
    void give(size_t bytes) { used.fetch_sub(bytes, std::memory_order_relaxed); }
};

// Each block carries its size and the budget it was taken from, so that it
// is given back whichever context frees it (lcms2 allocates and frees a
// context's own structure through a stand-in context without its data).
struct alignas(std::max_align_t) BlockHead {
    size_t size;
    Budget* budget;
};

BlockHead* head_of(void* block) { return static_cast<BlockHead*>(block) - 1; }

void* bounded_malloc(cmsContext context, cmsUInt32Number size) {
    auto* budget = static_cast<Budget*>(cmsGetContextUserData(context));
    if (budget != nullptr && !budget->take(size)) return nullptr;
    auto* head = static_cast<BlockHead*>(std::malloc(sizeof(BlockHead) + size));
    if (head == nullptr) {
        if (budget != nullptr) budget->give(size);
        return nullptr;
    }
    *head = BlockHead{size, budget};
    return head + 1;
}

void bounded_free(cmsContext, void* block) {
    if (block == nullptr) return;
    BlockHead* head = head_of(block);
    if (head->budget != nullptr) head->budget->give(head->size);
    std::free(head);
}

void* bounded_realloc(cmsContext context, void* block, cmsUInt32Number size) {
    if (block == nullptr) return bounded_malloc(context, size);
    BlockHead* head = head_of(block);
    Budget* budget = head->budget;
    const size_t old_size = head->size;
    if (budget != nullptr && size > old_size && !budget->take(size - old_size)) return nullptr;
    auto* moved = static_cast<BlockHead*>(std::realloc(head, sizeof(BlockHead) + size));
    if (moved == nullptr) {
        if (budget != nullptr && size > old_size) budget->give(size - old_size);
        return nullptr;
    }
    if (budget != nullptr && size < old_size) budget->give(old_size - size);
    moved->size = size;
    return moved + 1;
}

cmsPluginMemHandler bounded_memory = {
    {cmsPluginMagicNumber, LCMS_VERSION, cmsPluginMemHandlerSig, nullptr},
    bounded_malloc,
    bounded_free,
    bounded_realloc,
    nullptr,
    nullptr,
    nullptr,
};

}  // namespace

// A transform made in a bounded context of its own, which lives as long as
// the transform. No one-pixel cache: a transform is shared between threads.
struct ColourTransform {
    std::unique_ptr<Budget> budget;
    cmsContext context = nullptr;
    cmsHTRANSFORM handle = nullptr;
    ~ColourTransform() {
        if (handle) cmsDeleteTransform(handle);
        if (context) cmsDeleteContext(context);
    }
};

namespace {

// The pixels a transform reads: RGB, the first byte of each RGB pixel (a
// grey picture read as RGB), CMYK, or CMYK stored inverted.
enum class Eingabe : char { rgb = 'R', grey_in_rgb = 'G', cmyk = 'C', cmyk_inverted = 'I' };

constexpr cmsUInt32Number kGreyInRgb = COLORSPACE_SH(PT_GRAY) | CHANNELS_SH(1) | BYTES_SH(1) | EXTRA_SH(2);

cmsUInt32Number input_format(Eingabe input) {
    switch (input) {
        case Eingabe::rgb: return TYPE_RGB_8;
        case Eingabe::grey_in_rgb: return kGreyInRgb;
        case Eingabe::cmyk: return TYPE_CMYK_8;
        case Eingabe::cmyk_inverted: return TYPE_CMYK_8_REV;
    }
    return TYPE_RGB_8;
}

// The colour space the profile's head names ("RGB ", "GRAY", "CMYK"), or
// none for bytes that are no profile.
std::string_view colour_space_of(const std::string& profile) {
    if (profile.size() < 128 || profile.compare(36, 4, "acsp") != 0) return {};
    return std::string_view(profile).substr(16, 4);
}

// The profile's colour space as lcms2 names it.
cmsColorSpaceSignature space_of(Eingabe input) {
    if (input == Eingabe::rgb) return cmsSigRgbData;
    if (input == Eingabe::grey_in_rgb) return cmsSigGrayData;
    return cmsSigCmykData;
}

bool takes(Eingabe input, std::string_view space) {
    if (input == Eingabe::rgb) return space == "RGB ";
    if (input == Eingabe::grey_in_rgb) return space == "GRAY";
    return space == "CMYK";
}

// The pixels a profile of that colour space describes, as they are read.
std::optional<Eingabe> pixels_of(std::string_view space) {
    for (Eingabe input : {Eingabe::rgb, Eingabe::grey_in_rgb, Eingabe::cmyk})
        if (takes(input, space)) return input;
    return std::nullopt;
}

struct Urteil {
    std::shared_ptr<const ColourTransform> transform;  // none: the pixels stay as they are
    ProfileOutcome outcome = ProfileOutcome::none;
};

// True when the transform moves some colour of its input by more than a
// trace: colours across the cube, the corners and the greys included (the
// greys alone for a grey picture).
bool moves_colours(const ColourTransform& transform) {
    constexpr int kSteps = 16;
    std::vector<uint8_t> in, out(static_cast<size_t>(kSteps * kSteps * kSteps) * 3);
    in.reserve(out.size());
    for (int r = 0; r < kSteps; ++r)
        for (int g = 0; g < kSteps; ++g)
            for (int b = 0; b < kSteps; ++b)
                for (int v : {r, g, b}) in.push_back(static_cast<uint8_t>(v * 17));
    cmsDoTransform(transform.handle, in.data(), out.data(), kSteps * kSteps * kSteps);
    // A grey transform reads the first byte of each pixel: its grey.
    const bool grey = cmsGetTransformInputFormat(transform.handle) == kGreyInRgb;
    for (size_t i = 0; i < in.size(); ++i) {
        const int expected = grey ? in[i - i % 3] : in[i];
        if (std::abs(expected - static_cast<int>(out[i])) > kTrace) return true;
    }
    return false;
}

// The transform from profile to sRGB for pixels of the given kind.
Urteil make_verdict(const std::string& profile, Eingabe input) {
    if (!takes(input, colour_space_of(profile))) return {};
    // One profile at a time: however many pictures are read at once, lcms2
    // holds the tables of one profile being read.
    static std::mutex making;
    const std::lock_guard lock(making);
    auto transform = std::make_shared<ColourTransform>();
    transform->budget = std::make_unique<Budget>();
    transform->budget->limit = kBudgetBesideTables + kBudgetPerProfileByte * profile.size();
    transform->context = cmsCreateContext(&bounded_memory, transform->budget.get());
    if (!transform->context) return {nullptr, ProfileOutcome::not_used};
    cmsSetLogErrorHandlerTHR(transform->context, [](cmsContext, cmsUInt32Number, const char*) {});
    cmsHPROFILE source =
        cmsOpenProfileFromMemTHR(transform->context, profile.data(), static_cast<cmsUInt32Number>(profile.size()));
    cmsHPROFILE srgb = cmsCreate_sRGBProfileTHR(transform->context);
    // As a profile of version 2: lcms2 scales the black point of every
    // perceptual conversion into a version 4 profile, which would lift a
    // print profile's paper black to the screen's black, where viewers and
    // other colour-managed tools show it as the print has it.
    if (srgb) cmsSetProfileVersion(srgb, 2.1);
    if (source && srgb && cmsGetColorSpace(source) == space_of(input)) {
        transform->handle = cmsCreateTransformTHR(transform->context, source, input_format(input), srgb, TYPE_RGB_8,
                                                  INTENT_PERCEPTUAL, cmsFLAGS_NOCACHE);
    }
    if (srgb) cmsCloseProfile(srgb);
    if (source) cmsCloseProfile(source);
    if (!transform->handle) return {nullptr, ProfileOutcome::not_used};
    const bool cmyk = input == Eingabe::cmyk || input == Eingabe::cmyk_inverted;
    if (!cmyk && !moves_colours(*transform)) return {};
    return {std::move(transform), ProfileOutcome::converted};
}

// Photos of one camera share their profile: each profile (of a common
// size) is judged once for each kind of pixels.
Urteil verdict_for(const std::string& profile, Eingabe input) {
    if (profile.empty() || profile.size() > kMaxColourProfileBytes) return {};
    constexpr size_t kMaxKeptProfileBytes = 1u << 20;
    if (profile.size() > kMaxKeptProfileBytes) return make_verdict(profile, input);
    static std::mutex mutex;
    static std::map<std::string, Urteil> judged;
    const std::string key = static_cast<char>(input) + profile;
    {
        const std::lock_guard lock(mutex);
        if (auto found = judged.find(key); found != judged.end()) return found->second;
    }
    Urteil verdict = make_verdict(profile, input);
    const std::lock_guard lock(mutex);
    if (judged.size() >= 16) judged.clear();
    judged.emplace(key, verdict);
    return verdict;
}

// True when every pixel of the picture is grey (its three samples alike).
bool all_grey(const PictureBuffer& picture) {
    for (int32_t y = 0; y < picture.height(); ++y) {
        const uint8_t* p = picture.row(y);
        for (int32_t x = 0; x < picture.width(); ++x, p += 3)
            if (p[0] != p[1] || p[0] != p[2]) return false;
    }
    return true;
}

}  // namespace

uint64_t colour_profile_memory(size_t profile_bytes) {
    if (profile_bytes == 0) return 0;
    const uint64_t bytes = 2 * uint64_t{profile_bytes};
    // A profile larger than any is not read by lcms2.
    if (profile_bytes > kMaxColourProfileBytes) return bytes;
    return bytes + kBudgetBesideTables + kBudgetPerProfileByte * uint64_t{profile_bytes};
}

bool converts_to_srgb(const std::string& profile) {
    const std::optional<Eingabe> input = pixels_of(colour_space_of(profile));
    return input && verdict_for(profile, *input).outcome == ProfileOutcome::converted;
}

bool kept_with_srgb_pixels(const std::string& profile) {
    return colour_space_of(profile) == "RGB " && !converts_to_srgb(profile);
}

ProfileOutcome convert_to_srgb(PictureBuffer& picture, const std::string& profile) {
    if (picture.empty()) return ProfileOutcome::none;
    const std::string_view space = colour_space_of(profile);
    const Eingabe input = space == "GRAY" ? Eingabe::grey_in_rgb : Eingabe::rgb;
    if (input == Eingabe::grey_in_rgb && !all_grey(picture)) return ProfileOutcome::none;
    const Urteil verdict = verdict_for(profile, input);
    if (!verdict.transform) return verdict.outcome;
    const cmsHTRANSFORM handle = verdict.transform->handle;
    split_rows(picture.height(), picture.row_bytes(), [&](int32_t first, int32_t end) {
        // Turned through a row of its own: lcms2 reads a grey row's pixels
        // as it writes them.
        std::vector<uint8_t> row(picture.row_bytes());
        for (int32_t y = first; y < end; ++y) {
            cmsDoTransform(handle, picture.row(y), row.data(), static_cast<cmsUInt32Number>(picture.width()));
            std::memcpy(picture.row(y), row.data(), row.size());
        }
    });
    return ProfileOutcome::converted;
}

CmykToSrgb::CmykToSrgb(const std::string& profile, bool inverted) {
    Urteil verdict = verdict_for(profile, inverted ? Eingabe::cmyk_inverted : Eingabe::cmyk);
    transform_ = std::move(verdict.transform);
    outcome_ = verdict.outcome;
}

CmykToSrgb::~CmykToSrgb() = default;

void CmykToSrgb::convert(const uint8_t* cmyk, uint8_t* rgb, int32_t width) const {
    if (transform_) cmsDoTransform(transform_->handle, cmyk, rgb, static_cast<cmsUInt32Number>(width));
}

}  // namespace galvora
