// Colour profiles embedded in pictures, as the reader finds them: a profile
// split over several JPEG markers is joined in its own order, and a profile
// that is broken, incomplete or describes other pixels than the picture's
// leaves the picture's colours exactly as stored. A grey picture with a
// linear grey profile and a CMYK JPEG with a printer's profile come out in
// sRGB, the CMYK one the same whether its samples are stored inverted (with
// Adobe's marker) or not; a profile that claims tables it does not hold is
// not used, and the reader says so.
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "image/picture_io.h"
#include "image/picture_type.h"
#include "cmyk_jpeg.h"
#include "image_test_support.h"

namespace galvora {
namespace {

using test::TempDir;

const std::string kProfiles = "/usr/share/color/icc/";

std::string profile_bytes(const std::string& name) {
    const std::string path = kProfiles + name;
    if (!std::filesystem::exists(path)) {
        ADD_FAILURE() << path << " is missing (scripts/install-deps.sh installs icc-profiles-free)";
        return {};
    }
    return test::read_bytes(path);
}

std::string be(uint32_t n, int bytes) {
    std::string s;
    for (int i = bytes - 1; i >= 0; --i) s.push_back(static_cast<char>(n >> (8 * i)));
    return s;
}

// An APP2 marker holding chunk `sequence` of `count` of a profile.
std::string icc_marker(int sequence, int count, const std::string& chunk) {
    const std::string payload = std::string("ICC_PROFILE\0", 12) + static_cast<char>(sequence) +
                                static_cast<char>(count) + chunk;
    return "\xFF\xE2" + be(static_cast<uint32_t>(payload.size() + 2), 2) + payload;
}

// The APP2 markers of a whole profile, in chunks that fit a marker.
std::string icc_markers(const std::string& profile) {
    constexpr size_t kChunk = 60000;
    const int count = static_cast<int>((profile.size() + kChunk - 1) / kChunk);
    std::string markers;
    for (int i = 0; i < count; ++i) markers += icc_marker(i + 1, count, profile.substr(i * kChunk, kChunk));
    return markers;
}

std::string png_chunk(const std::string& type, const std::string& data) {
    uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(type.data()), 4);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size()));
    return be(static_cast<uint32_t>(data.size()), 4) + type + data + be(static_cast<uint32_t>(crc), 4);
}

// The bytes as a zlib stream (as a PNG's iCCP chunk holds a profile);
// empty when zlib cannot pack them.
std::string zlib_packed(const std::string& bytes) {
    std::string packed(compressBound(static_cast<uLong>(bytes.size())), '\0');
    uLongf packed_size = static_cast<uLongf>(packed.size());
    if (compress(reinterpret_cast<Bytef*>(packed.data()), &packed_size, reinterpret_cast<const Bytef*>(bytes.data()),
                 static_cast<uLong>(bytes.size())) != Z_OK)
        return {};
    packed.resize(packed_size);
    return packed;
}

class ColourProfile : public ::testing::Test {
protected:
    // A JPEG and a PNG of a picture of many colours, without a profile.
    void SetUp() override {
        const PictureBuffer picture = test::pattern(40, 30);
        int32_t quality = 0;
        WriteImage(dir_.file("plain.jpg"), picture_type::jpeg, picture, 90, 0, false, 1, quality);
        WriteImage(dir_.file("plain.png"), picture_type::png, picture, 100, 0, false, 1, quality);
        jpeg_ = test::read_bytes(dir_.file("plain.jpg"));
        png_ = test::read_bytes(dir_.file("plain.png"));
        plain_jpeg_ = read("plain.jpg", picture_type::jpeg, jpeg_);
        plain_png_ = read("plain.png", picture_type::png, png_);
    }

    PictureBuffer read(const std::string& name, int32_t type, const std::string& bytes,
                       ProfileOutcome* outcome = nullptr) {
        test::write_bytes(dir_.file(name), bytes);
        PictureBuffer picture;
        int32_t w = 0, h = 0;
        ReadImage(dir_.file(name), type, picture, w, h, nullptr, outcome);
        return picture;
    }
    // The JPEG with markers put right after its start.
    PictureBuffer jpeg_with(const std::string& markers, ProfileOutcome* outcome = nullptr) {
        return read("with.jpg", picture_type::jpeg, jpeg_.substr(0, 2) + markers + jpeg_.substr(2), outcome);
    }
    // The PNG with a chunk put right after its header chunk.
    PictureBuffer png_with(const std::string& chunk) {
        return read("with.png", picture_type::png, png_.substr(0, 33) + chunk + png_.substr(33));
    }

    TempDir dir_;
    std::string jpeg_, png_;
    PictureBuffer plain_jpeg_, plain_png_;
};

TEST_F(ColourProfile, AProfileSplitOverMarkersIsJoinedInItsOwnOrder) {
    const std::string adobe = profile_bytes("compatibleWithAdobeRGB1998.icc");
    ASSERT_GT(adobe.size(), 200u);
    const PictureBuffer whole = jpeg_with(icc_marker(1, 1, adobe));
    EXPECT_GT(test::max_difference(whole, plain_jpeg_), 10) << "an Adobe RGB picture is turned into sRGB";
    const std::string first = adobe.substr(0, 100), second = adobe.substr(100);
    EXPECT_TRUE(test::same_pixels(jpeg_with(icc_marker(2, 2, second) + icc_marker(1, 2, first)), whole));
}

// The size of a picture's profile, which its share of the memory budget
// counts, is told by the head the run collects: a JPEG's from its chunks,
// with its markers captured or without, other APP2 markers aside; a PNG's
// from its iCCP chunk.
TEST_F(ColourProfile, TheHeadTellsTheSizeOfTheProfile) {
    const std::string adobe = profile_bytes("compatibleWithAdobeRGB1998.icc");
    const std::string large(150000, '\x5A');
    const std::string other_app2 = "\xFF\xE2" + be(40, 2) + std::string("MPF\0", 4) + std::string(34, '\x01');
    const std::string packed = zlib_packed(adobe);
    ASSERT_FALSE(packed.empty());
    const std::string iccp = png_chunk("iCCP", std::string("icc\0\0", 5) + packed);
    struct Case {
        const char* what;
        int32_t type;
        std::string bytes;
        size_t profile;
    };
    const Case cases[] = {
        {"a JPEG without one", picture_type::jpeg, jpeg_, 0},
        {"a JPEG in Adobe RGB", picture_type::jpeg, jpeg_.substr(0, 2) + icc_marker(1, 1, adobe) + jpeg_.substr(2),
         adobe.size()},
        {"chunks of a large one among other markers", picture_type::jpeg,
         jpeg_.substr(0, 2) + other_app2 + icc_markers(large) + other_app2 + jpeg_.substr(2), large.size()},
        {"a PNG without one", picture_type::png, png_, 0},
        {"a PNG in Adobe RGB", picture_type::png, png_.substr(0, 33) + iccp + png_.substr(33), adobe.size()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::write_bytes(dir_.file("sized"), c.bytes);
        for (const bool captured : {false, true}) {
            CapturedMetadata meta;
            int32_t w = 0, h = 0;
            int64_t profile = -1;
            GetImageDims(dir_.file("sized"), c.type, w, h, nullptr, captured ? &meta : nullptr, nullptr, &profile);
            EXPECT_EQ(profile, static_cast<int64_t>(c.profile)) << (captured ? "with the markers" : "without");
            EXPECT_EQ(w, 40);
        }
    }
}

TEST_F(ColourProfile, ABrokenOrIncompleteProfileLeavesTheColoursAsStored) {
    const std::string adobe = profile_bytes("compatibleWithAdobeRGB1998.icc");
    const std::string gray = profile_bytes("Gray.icc");
    ASSERT_GT(adobe.size(), 200u);
    struct Case {
        const char* what;
        std::string markers;
    };
    const Case jpeg_cases[] = {
        {"one chunk of two", icc_marker(1, 2, adobe.substr(0, 100))},
        {"a chunk numbered beyond the count", icc_marker(2, 1, adobe)},
        {"the same chunk twice", icc_marker(1, 2, adobe.substr(0, 100)) + icc_marker(1, 2, adobe.substr(0, 100))},
        {"a profile cut short", icc_marker(1, 1, adobe.substr(0, 300))},
        {"no profile, only bytes", icc_marker(1, 1, std::string(600, '\x5A'))},
        {"a grey profile", icc_marker(1, 1, gray)},
        {"an empty chunk", icc_marker(1, 1, "")},
    };
    for (const Case& c : jpeg_cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(test::same_pixels(jpeg_with(c.markers), plain_jpeg_));
    }
    // iCCP: a name, a zero, the compression method 0, the zlib stream.
    const auto iccp = [](const std::string& stream) { return std::string("icc\0\0", 5) + stream; };
    const std::string packed = zlib_packed(adobe);
    ASSERT_FALSE(packed.empty());
    EXPECT_GT(test::max_difference(png_with(png_chunk("iCCP", iccp(packed))), plain_png_), 10);
    const Case png_cases[] = {
        {"a stream cut short", png_chunk("iCCP", iccp(packed.substr(0, packed.size() / 2)))},
        {"no stream", png_chunk("iCCP", iccp("not zlib at all"))},
        {"an sRGB chunk before it", png_chunk("sRGB", std::string(1, '\0')) + png_chunk("iCCP", iccp(packed))},
    };
    for (const Case& c : png_cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(test::same_pixels(png_with(c.markers), plain_png_));
    }
}

// An RGB profile whose A2B0 table (mft2) claims 3 inputs, 15 outputs and
// 255 grid points, some 500 MB of table, and holds a few bytes of it.
std::string profile_claiming_huge_tables() {
    std::string tag = std::string("mft2") + std::string(4, '\0') + "\x03\x0F\xFF" + std::string(1, '\0');
    for (int i = 0; i < 9; ++i) tag += be(i % 4 == 0 ? 0x10000 : 0, 4);  // the identity matrix
    tag += be(2, 2) + be(2, 2);
    for (int i = 0; i < 3; ++i) tag += be(0, 2) + be(0xFFFF, 2);
    tag += std::string(32, '\x12');
    const std::string table = be(1, 4) + "A2B0" + be(128 + 16, 4) + be(static_cast<uint32_t>(tag.size()), 4);
    std::string head = be(static_cast<uint32_t>(128 + table.size() + tag.size()), 4) + "lcms" + be(0x02100000, 4) +
                       "mntrRGB XYZ " + std::string(12, '\0') + "acsp" + std::string(28, '\0') +
                       be(0xF6D6, 4) + be(0x10000, 4) + be(0xD32D, 4);
    head.resize(128, '\0');
    return head + table + tag;
}

TEST_F(ColourProfile, WhatBecameOfTheProfileIsToldWithThePixels) {
    const std::string adobe = profile_bytes("compatibleWithAdobeRGB1998.icc");
    const std::string srgb = profile_bytes("sRGB.icc");
    ASSERT_GT(adobe.size(), 200u);
    struct Case {
        const char* what;
        std::string markers;
        ProfileOutcome outcome;
        bool colours_as_stored;
    };
    const Case cases[] = {
        {"no profile", "", ProfileOutcome::none, true},
        {"an sRGB profile", icc_marker(1, 1, srgb), ProfileOutcome::none, true},
        {"an Adobe RGB profile", icc_marker(1, 1, adobe), ProfileOutcome::converted, false},
        {"bytes that are no profile", icc_marker(1, 1, std::string(600, '\x5A')), ProfileOutcome::none, true},
        {"a profile cut short", icc_marker(1, 1, adobe.substr(0, 300)), ProfileOutcome::not_used, true},
        {"a profile claiming tables it does not hold", icc_marker(1, 1, profile_claiming_huge_tables()),
         ProfileOutcome::not_used, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProfileOutcome outcome = ProfileOutcome::converted;
        const PictureBuffer picture = jpeg_with(c.markers, &outcome);
        EXPECT_EQ(outcome, c.outcome);
        EXPECT_EQ(test::same_pixels(picture, plain_jpeg_), c.colours_as_stored);
    }
}

TEST_F(ColourProfile, AGreyPictureWithALinearGreyProfileIsTurnedIntoSrgb) {
    const std::string linear = profile_bytes("Gray.icc");
    ASSERT_GT(linear.size(), 100u);
    int32_t quality = 0;
    WriteImage(dir_.file("grey.jpg"), picture_type::jpeg, test::solid(16, 16, 128, 128, 128), 95, 0, false, 1, quality);
    const std::string grey = test::read_bytes(dir_.file("grey.jpg"));
    ProfileOutcome outcome = ProfileOutcome::none;
    const PictureBuffer plain = read("plain-grey.jpg", picture_type::jpeg, grey);
    const PictureBuffer managed =
        read("linear.jpg", picture_type::jpeg, grey.substr(0, 2) + icc_marker(1, 1, linear) + grey.substr(2), &outcome);
    EXPECT_EQ(outcome, ProfileOutcome::converted);
    ASSERT_EQ(managed.width(), 16);
    ASSERT_EQ(plain.pixel(8, 8)[0], 128);
    // Half the light is 188 in sRGB: 1.055 * 0.502^(1/2.4) - 0.055 = 0.737.
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(managed.pixel(8, 8)[c], 188, 2) << c;
    }
}

TEST_F(ColourProfile, ACmykJpegIsTurnedIntoSrgbByItsProfileStoredInvertedOrNot) {
    const std::string swop = profile_bytes("ghostscript/default_cmyk.icc");
    ASSERT_GT(swop.size(), 1000u);
    // Four fields: full cyan, no ink, full black, half of each ink.
    const auto inks = [](int x, int) -> std::array<JSAMPLE, 4> {
        switch (x / 8) {
            case 0: return {255, 0, 0, 0};
            case 1: return {0, 0, 0, 0};
            case 2: return {0, 0, 0, 255};
            default: return {128, 128, 128, 128};
        }
    };
    PictureBuffer read_as[2];
    for (const bool adobe : {true, false}) {
        SCOPED_TRACE(adobe ? "inverted, with Adobe's marker" : "as they are, without the marker");
        const std::string name = adobe ? "adobe.jpg" : "plain.jpg";
        ASSERT_TRUE(test::write_cmyk_jpeg(dir_.file(name), 32, 8, inks, adobe));
        const std::string bytes = test::read_bytes(dir_.file(name));
        ProfileOutcome outcome = ProfileOutcome::none;
        const PictureBuffer unmanaged = read("unmanaged-" + name, picture_type::jpeg, bytes);
        PictureBuffer& managed = read_as[adobe ? 0 : 1];
        managed = read(name, picture_type::jpeg, bytes.substr(0, 2) + icc_markers(swop) + bytes.substr(2), &outcome);
        EXPECT_EQ(outcome, ProfileOutcome::converted);
        ASSERT_EQ(managed.width(), 32);
        // Each ink takes its share of the light without the profile: cyan
        // ink leaves green and blue whole, black ink no light at all.
        EXPECT_GT(unmanaged.pixel(4, 4)[1], 245);
        EXPECT_LT(unmanaged.pixel(20, 4)[0], 5);
        // A printer's cyan is a darker blue; its black the dark grey of ink
        // on paper, its paper white.
        const uint8_t* cyan = managed.pixel(4, 4);
        EXPECT_LT(cyan[0], 60);
        EXPECT_LT(cyan[1], 200);
        EXPECT_GT(cyan[2], 190);
        for (int c = 0; c < 3; ++c) {
            EXPECT_GT(managed.pixel(12, 4)[c], 235) << c;
            EXPECT_GT(managed.pixel(20, 4)[c], 10) << c;
            EXPECT_LT(managed.pixel(20, 4)[c], 80) << c;
        }
    }
    EXPECT_LE(test::max_difference(read_as[0], read_as[1]), 2);
}

}  // namespace
}  // namespace galvora
