// Colour profiles embedded in pictures, as the reader finds them: a profile
// split over several JPEG markers is joined in its own order, and a profile
// that is broken, incomplete or no RGB profile at all leaves the picture's
// colours exactly as stored.
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "image/picture_io.h"
#include "image/picture_type.h"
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

std::string png_chunk(const std::string& type, const std::string& data) {
    uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(type.data()), 4);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size()));
    return be(static_cast<uint32_t>(data.size()), 4) + type + data + be(static_cast<uint32_t>(crc), 4);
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

    PictureBuffer read(const std::string& name, int32_t type, const std::string& bytes) {
        test::write_bytes(dir_.file(name), bytes);
        PictureBuffer picture;
        int32_t w = 0, h = 0;
        ReadImage(dir_.file(name), type, picture, w, h);
        return picture;
    }
    // The JPEG with markers put right after its start.
    PictureBuffer jpeg_with(const std::string& markers) {
        return read("with.jpg", picture_type::jpeg, jpeg_.substr(0, 2) + markers + jpeg_.substr(2));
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
    std::string packed(compressBound(static_cast<uLong>(adobe.size())), '\0');
    uLongf packed_size = static_cast<uLongf>(packed.size());
    ASSERT_EQ(compress(reinterpret_cast<Bytef*>(packed.data()), &packed_size,
                       reinterpret_cast<const Bytef*>(adobe.data()), static_cast<uLong>(adobe.size())),
              Z_OK);
    packed.resize(packed_size);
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

}  // namespace
}  // namespace galvora
