#include "image/colour_profile.h"

#include <lcms2.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>
#include <utility>
#include <vector>

#include "image/codecs/png_codec.h"
#include "image/codecs/tiff_codec.h"
#include "image/owncodecs/psd_codec.h"
#include "image/picture_type.h"
#include "image/pixel/split_rows.h"

namespace galvora {

namespace {

// No profile is larger than this; one that claims more is not used.
constexpr size_t kMaxProfileBytes = 16u << 20;
// A colour moved by no more than this (of 255) is as good as unmoved: the
// sRGB profiles of different makers differ by rounding.
constexpr int kTrace = 2;

constexpr uint8_t kApp2 = 0xE2;
constexpr std::string_view kIccSignature("ICC_PROFILE\0", 12);

// The profile chunks of APP2 markers in file order: each carries its
// sequence number (from 1) and the count of chunks. All must be there, each
// once; otherwise the profile is not used.
std::string join_icc_chunks(const std::vector<std::string_view>& payloads) {
    std::vector<std::string_view> chunks;
    size_t total = 0;
    for (std::string_view p : payloads) {
        if (p.size() < kIccSignature.size() + 2 || p.substr(0, kIccSignature.size()) != kIccSignature) continue;
        const auto sequence = static_cast<uint8_t>(p[12]);
        const auto count = static_cast<uint8_t>(p[13]);
        if (count == 0 || sequence == 0 || sequence > count) return {};
        if (chunks.empty()) chunks.resize(count);
        if (chunks.size() != count || !chunks[sequence - 1].empty()) return {};
        chunks[sequence - 1] = p.substr(14);
        total += chunks[sequence - 1].size();
        if (chunks[sequence - 1].empty() || total > kMaxProfileBytes) return {};
    }
    std::string profile;
    profile.reserve(total);
    for (std::string_view c : chunks) {
        if (c.empty()) return {};
        profile.append(c);
    }
    return profile;
}

// The APP2 markers before a JPEG's first scan.
std::string jpeg_file_profile(FILE* in) {
    unsigned char head[4];
    if (std::fseek(in, 0, SEEK_SET) != 0 || std::fread(head, 1, 2, in) != 2 || head[0] != 0xFF || head[1] != 0xD8)
        return {};
    std::vector<std::string> payloads;
    for (;;) {
        int c = std::fgetc(in);
        if (c != 0xFF) return {};
        while (c == 0xFF) c = std::fgetc(in);  // fill bytes
        if (c == EOF) return {};
        const auto marker = static_cast<uint8_t>(c);
        // The scan or the end: no profile comes after them.
        if (marker == 0xDA || marker == 0xD9) break;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // markers without a length
        if (std::fread(head, 1, 2, in) != 2) return {};
        const size_t length = (static_cast<size_t>(head[0]) << 8) | head[1];
        if (length < 2) return {};
        if (marker == kApp2 && length >= 2 + kIccSignature.size() + 2) {
            if (payloads.size() >= 255) return {};
            std::string payload(length - 2, '\0');
            if (std::fread(payload.data(), 1, payload.size(), in) != payload.size()) return {};
            payloads.push_back(std::move(payload));
        } else if (std::fseek(in, static_cast<long>(length) - 2, SEEK_CUR) != 0) {
            return {};
        }
    }
    return join_icc_chunks(std::vector<std::string_view>(payloads.begin(), payloads.end()));
}

// --- conversion

struct Transform {
    cmsHTRANSFORM handle = nullptr;
    ~Transform() {
        if (handle) cmsDeleteTransform(handle);
    }
};

void silence_lcms() {
    static std::once_flag once;
    std::call_once(once, [] { cmsSetLogErrorHandler([](cmsContext, cmsUInt32Number, const char*) {}); });
}

// The transform from profile to sRGB, or none when the pixels stay as they
// are (see converts_to_srgb).
std::shared_ptr<const Transform> make_transform(const std::string& profile) {
    silence_lcms();
    cmsHPROFILE source = cmsOpenProfileFromMem(profile.data(), static_cast<cmsUInt32Number>(profile.size()));
    if (!source) return nullptr;
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    auto transform = std::make_shared<Transform>();
    if (srgb && cmsGetColorSpace(source) == cmsSigRgbData) {
        // No one-pixel cache: the transform is shared between threads.
        transform->handle = cmsCreateTransform(source, TYPE_RGB_8, srgb, TYPE_RGB_8, INTENT_PERCEPTUAL, cmsFLAGS_NOCACHE);
    }
    if (srgb) cmsCloseProfile(srgb);
    cmsCloseProfile(source);
    if (!transform->handle) return nullptr;
    // Colours across the cube, the corners and the greys included.
    constexpr int kSteps = 16;
    std::vector<uint8_t> in, out(static_cast<size_t>(kSteps * kSteps * kSteps) * 3);
    in.reserve(out.size());
    for (int r = 0; r < kSteps; ++r)
        for (int g = 0; g < kSteps; ++g)
            for (int b = 0; b < kSteps; ++b)
                for (int v : {r, g, b}) in.push_back(static_cast<uint8_t>(v * 17));
    cmsDoTransform(transform->handle, in.data(), out.data(), kSteps * kSteps * kSteps);
    for (size_t i = 0; i < in.size(); ++i)
        if (std::abs(static_cast<int>(in[i]) - static_cast<int>(out[i])) > kTrace) return transform;
    return nullptr;
}

// Photos of one camera share their profile: each profile (of a common
// size) is judged once.
std::shared_ptr<const Transform> transform_for(const std::string& profile) {
    constexpr size_t kMaxKeptProfileBytes = 1u << 20;
    if (profile.size() > kMaxKeptProfileBytes) return make_transform(profile);
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const Transform>> judged;
    {
        const std::lock_guard lock(mutex);
        if (auto found = judged.find(profile); found != judged.end()) return found->second;
    }
    std::shared_ptr<const Transform> transform = make_transform(profile);
    const std::lock_guard lock(mutex);
    if (judged.size() >= 16) judged.clear();
    judged.emplace(profile, transform);
    return transform;
}

}  // namespace

std::string embedded_colour_profile(FILE* in, int32_t type_code) {
    try {
        switch (type_code) {
            case picture_type::jpeg: return jpeg_file_profile(in);
            case picture_type::png: return png_colour_profile(in, kMaxProfileBytes);
            case picture_type::tiff: return tiff_colour_profile(in, kMaxProfileBytes);
            case picture_type::psd: return psd_colour_profile(in, kMaxProfileBytes);
            default: return {};
        }
    } catch (...) {
        // A profile that cannot be read leaves the colours as they are.
        return {};
    }
}

std::string jpeg_colour_profile(const CapturedMetadata& meta) {
    std::vector<std::string_view> payloads;
    for (const auto& [code, payload] : meta.jpeg_markers)
        if (code == kApp2) payloads.emplace_back(payload);
    return join_icc_chunks(payloads);
}

void drop_colour_profile(CapturedMetadata& meta) {
    std::erase_if(meta.jpeg_markers, [](const auto& m) {
        return m.first == kApp2 && std::string_view(m.second).starts_with(kIccSignature);
    });
}

bool converts_to_srgb(const std::string& profile) {
    return !profile.empty() && profile.size() <= kMaxProfileBytes && transform_for(profile) != nullptr;
}

void convert_to_srgb(PictureBuffer& picture, const std::string& profile) {
    if (picture.empty() || profile.empty() || profile.size() > kMaxProfileBytes) return;
    const std::shared_ptr<const Transform> transform = transform_for(profile);
    if (!transform) return;
    split_rows(picture.height(), picture.row_bytes(), [&](int32_t first, int32_t end) {
        for (int32_t y = first; y < end; ++y)
            cmsDoTransform(transform->handle, picture.row(y), picture.row(y), static_cast<cmsUInt32Number>(picture.width()));
    });
}

}  // namespace galvora
