// The orientation tag read from captured JPEG markers (real files and hostile
// segments), the turns and mirrors that stand a picture upright, the reset of
// the tag, and the test for JPEG files cut short.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "foundation/temp_folder.h"
#include "image/metadata/picture_metadata.h"
#include "image/metadata/read_image_metadata.h"
#include "image/picture_io.h"
#include "image/picture_type.h"
#include "picture/exif_orientation.h"
#include "picture/jpeg_completeness.h"

namespace galvora::test {
namespace {

namespace fs = std::filesystem;

// An APP1 payload: "Exif", two zero bytes and a TIFF structure whose first
// directory holds the orientation entry (type, count and value as given).
std::string exif_payload(bool big_endian, uint16_t value, uint16_t type = 3, uint32_t count = 1,
                         uint32_t directory = 8, uint16_t entries = 1) {
    std::string t = big_endian ? std::string("MM\0\x2A", 4) : std::string("II\x2A\0", 4);
    auto put = [&](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            const int shift = big_endian ? 8 * (bytes - 1 - i) : 8 * i;
            t.push_back(static_cast<char>((v >> shift) & 0xFF));
        }
    };
    put(directory, 4);
    put(entries, 2);
    put(274, 2);
    put(type, 2);
    put(count, 4);
    put(value, 2);
    put(0, 2);
    put(0, 4);  // no next directory
    return std::string("Exif\0\0", 6) + t;
}

CapturedMetadata markers(std::string payload) {
    CapturedMetadata m;
    m.jpeg_markers.emplace_back(0xE0, "JFIF");
    m.jpeg_markers.emplace_back(0xE1, std::move(payload));
    return m;
}

TEST(ExifOrientation, ReadFromTheCapturedMarkers) {
    for (uint16_t v = 1; v <= 8; ++v) {
        EXPECT_EQ(jpeg_orientation(markers(exif_payload(true, v))).value, v);
        EXPECT_EQ(jpeg_orientation(markers(exif_payload(false, v))).value, v);
    }
    // The goexif letters carry 1 to 8 in a big-endian segment of a real file.
    const fs::path samples = fs::path(GALVORA_TESTDATA_DIR) / "goexif" / "samples";
    for (int v = 1; v <= 8; ++v) {
        const fs::path file = samples / ("f" + std::to_string(v) + "-exif.jpg");
        ASSERT_TRUE(fs::exists(file)) << file << " (scripts/fetch-testdata.sh)";
        CapturedMetadata meta;
        int32_t w = 0, h = 0;
        GetImageDims(file.string(), picture_type::jpeg, w, h, nullptr, &meta);
        EXPECT_EQ(jpeg_orientation(meta).value, v) << file;
    }
}

TEST(ExifOrientation, AnythingOddCountsAsUpright) {
    struct Case {
        const char* what;
        std::string payload;
        bool tag_found;  // a value outside 1 to 8 is still a tag to reset
    };
    const std::string good = exif_payload(false, 6);
    const Case cases[] = {
        {"no EXIF segment", "", false},
        {"value 0", exif_payload(false, 0), true},
        {"value 9", exif_payload(false, 9), true},
        {"not a SHORT", exif_payload(false, 6, 4), false},
        {"two values", exif_payload(false, 6, 3, 2), false},
        {"directory beyond the segment", exif_payload(false, 6, 3, 1, 4000), false},
        {"directory in the last byte", exif_payload(false, 6, 3, 1, static_cast<uint32_t>(good.size() - 7)), false},
        {"cut inside the entry", good.substr(0, good.size() - 9), false},
        {"cut inside the header", good.substr(0, 9), false},
        {"no byte order", std::string("Exif\0\0XX\x2A\0", 10) + good.substr(10), false},
    };
    for (const Case& c : cases) {
        CapturedMetadata m = c.payload.empty() ? CapturedMetadata{} : markers(c.payload);
        EXPECT_EQ(jpeg_orientation(m).value, 1) << c.what;
        const CapturedMetadata before = m;
        reset_orientation(m);
        EXPECT_EQ(jpeg_orientation(m).value, 1) << c.what;
        EXPECT_EQ(m.jpeg_markers != before.jpeg_markers, c.tag_found) << c.what;
    }
}

TEST(ExifOrientation, ResetWritesUprightAndNothingElse) {
    for (bool big_endian : {true, false}) {
        CapturedMetadata m = markers(exif_payload(big_endian, 8));
        const std::string before = m.jpeg_markers[1].second;
        reset_orientation(m);
        EXPECT_EQ(jpeg_orientation(m).value, 1);
        size_t changed = 0;
        for (size_t i = 0; i < before.size(); ++i) changed += before[i] != m.jpeg_markers[1].second[i];
        EXPECT_EQ(changed, 1u) << "only the value's low byte differs";
    }
}

TEST(ExifOrientation, ResetSetsTheXmpUprightToo) {
    const std::string xmp = std::string("http://ns.adobe.com/xap/1.0/\0", 29) +
                            "<x:xmpmeta><rdf:Description xmlns:tiff='http://ns.adobe.com/tiff/1.0/'>"
                            "<tiff:Orientation>6</tiff:Orientation></rdf:Description></x:xmpmeta>";
    for (const bool with_exif : {false, true}) {
        CapturedMetadata m = with_exif ? markers(exif_payload(false, 6)) : CapturedMetadata{};
        m.jpeg_markers.emplace_back(0xE1, xmp);
        EXPECT_EQ(jpeg_orientation(m).value, 6);
        show_upright(m);
        EXPECT_EQ(jpeg_orientation(m).value, 1);
        std::string expected = xmp;
        expected[expected.find(">6<") + 1] = '1';
        EXPECT_EQ(m.jpeg_markers.back().second, expected) << "only the digit differs";
    }
}

// A camera's photo (goexif's sample1.jpg) names a preview of itself, a JPEG,
// in the second directory of its EXIF, at the block's end: it goes, and the
// first directory with the data it names stays as it was.
TEST(ExifOrientation, TheCamerasPreviewGoes) {
    const fs::path photo = fs::path(GALVORA_TESTDATA_DIR) / "goexif" / "sample1.jpg";
    ASSERT_TRUE(fs::exists(photo)) << photo << " (scripts/fetch-testdata.sh)";
    CapturedMetadata m;
    int32_t w = 0, h = 0;
    GetImageDims(photo.string(), picture_type::jpeg, w, h, nullptr, &m);
    size_t exif = 0;
    while (exif < m.jpeg_markers.size() && !m.jpeg_markers[exif].second.starts_with(std::string("Exif\0\0", 6))) ++exif;
    ASSERT_LT(exif, m.jpeg_markers.size());
    const std::string before = m.jpeg_markers[exif].second;
    const size_t preview = before.find("\xff\xd8\xff", 6);
    ASSERT_NE(preview, std::string::npos) << "the preview, a JPEG";
    // The first directory's pointer to the second (the structure is
    // little-endian here, its first directory at 8).
    ASSERT_EQ(before.substr(6, 8), std::string("II\x2a\0\x08\0\0\0", 8));
    const size_t entries = static_cast<uint8_t>(before[6 + 8]) | (static_cast<uint8_t>(before[6 + 9]) << 8);
    const size_t next = 6 + 8 + 2 + 12 * entries;
    ASSERT_NE(before.substr(next, 4), std::string(4, '\0'));

    drop_previews(m);
    const std::string& after = m.jpeg_markers[exif].second;
    EXPECT_EQ(after.size(), preview) << "cut off where the preview began";
    EXPECT_EQ(after.substr(next, 4), std::string(4, '\0')) << "no second directory";
    EXPECT_EQ(after.substr(0, next), before.substr(0, next)) << "the first directory as it was";

    // Cut short or changed anywhere, the block is walked within its bytes
    // (the sanitizers tell otherwise).
    for (size_t length = 0; length < before.size(); length += 7) {
        CapturedMetadata cut;
        cut.jpeg_markers.emplace_back(0xE1, before.substr(0, length));
        drop_previews(cut);
        EXPECT_LE(cut.jpeg_markers[0].second.size(), length);
    }
    for (size_t at = 6; at < preview; ++at) {
        CapturedMetadata changed;
        changed.jpeg_markers.emplace_back(0xE1, before);
        changed.jpeg_markers[0].second[at] = '\xff';
        drop_previews(changed);
    }
}

// The IPTC of markers as the program's reader finds it: each dataset with
// its values.
std::vector<std::pair<int32_t, std::string>> iptc_of(const CapturedMetadata& m) {
    PictureMetadata lists;
    ReadImageMetadata(lists, m, picture_type::jpeg);
    std::vector<std::pair<int32_t, std::string>> found;
    for (int64_t i = 1; i <= lists.IptcCount(); ++i)
        found.emplace_back(lists.IptcPos(i)->tag, lists.IptcPos(i)->inhalt);
    return found;
}

std::string all_of(const CapturedMetadata& m, uint8_t code) {
    std::string all;
    for (const auto& [c, payload] : m.jpeg_markers)
        if (c == code) all += payload;
    return all;
}

// A camera's multi-picture index (sony-alpha-6000.jpg: APP2 "MPF", its
// preview past the end of the photo's picture) and a press photo's Photoshop
// thumbnail (press1.jpg: resource 0x040C in APP13 beside the IPTC) go; the
// IPTC stays as the reader finds it, and so does every other marker.
TEST(ExifOrientation, EveryPreviewGoesAndTheDataStays) {
    for (const char* file : {"exif-npm/sony-alpha-6000.jpg", "iptc-npm/press1.jpg"}) {
        SCOPED_TRACE(file);
        const fs::path photo = fs::path(GALVORA_TESTDATA_DIR) / file;
        ASSERT_TRUE(fs::exists(photo)) << photo << " (scripts/fetch-testdata.sh)";
        CapturedMetadata m;
        int32_t w = 0, h = 0;
        GetImageDims(photo.string(), picture_type::jpeg, w, h, nullptr, &m);
        const bool mpf = all_of(m, 0xE2).find("MPF") != std::string::npos;
        const bool thumbnail = all_of(m, 0xED).find("8BIM\x04\x0c", 0) != std::string::npos;
        ASSERT_TRUE(mpf || thumbnail) << "the photo carries a preview";
        const auto iptc = iptc_of(m);
        // Every marker but the APP1, APP2 and APP13 segments stays as it is.
        const auto carrying = [](const auto& x) { return x.first == 0xE1 || x.first == 0xE2 || x.first == 0xED; };
        CapturedMetadata others = m;
        std::erase_if(others.jpeg_markers, carrying);

        drop_previews(m);
        for (const auto& [code, payload] : m.jpeg_markers)
            EXPECT_FALSE(code == 0xE2 && payload.starts_with(std::string("MPF\0", 4)));
        EXPECT_EQ(all_of(m, 0xED).find(std::string("8BIM\x04\x0c", 6)), std::string::npos);
        EXPECT_EQ(iptc_of(m), iptc);
        if (thumbnail) {
            EXPECT_FALSE(iptc.empty());
        }
        CapturedMetadata rest = m;
        std::erase_if(rest.jpeg_markers, carrying);
        EXPECT_EQ(rest.jpeg_markers, others.jpeg_markers);
    }
}

// Photoshop's resources spread over two segments, a thumbnail among them
// (its name of odd length, its data too): the others stay byte for byte, in
// their order, in one segment where the first was, also those under another
// program's signature; what cannot be walked
// whole (cut short, bytes changed anywhere) is left out, within its bytes.
TEST(ExifOrientation, PhotoshopResourcesKeepAllButTheThumbnail) {
    const auto resource = [](uint16_t id, const std::string& name, const std::string& data,
                             const std::string& signature = "8BIM") {
        std::string r = signature;
        r += static_cast<char>(id >> 8);
        r += static_cast<char>(id & 0xFF);
        r += static_cast<char>(name.size());
        r += name;
        if ((name.size() + 1) % 2 != 0) r += '\0';
        for (const int shift : {24, 16, 8, 0}) r += static_cast<char>((data.size() >> shift) & 0xFF);
        r += data;
        if (data.size() % 2 != 0) r += '\0';
        return r;
    };
    const std::string header("Photoshop 3.0\0", 14);
    const std::string iptc = resource(0x0404, "", std::string("\x1c\x02\x50\x00\x03", 5) + "Ann");
    const std::string resolution = resource(0x03ED, "", std::string(16, '\x01'));
    const std::string thumbnail = resource(0x040C, "thumb", std::string(301, '\xd8'));
    const std::string all = iptc + thumbnail + resolution;
    const size_t split = iptc.size() + 40;  // within the thumbnail's data
    CapturedMetadata m;
    m.jpeg_markers = {{0xE0, "JFIF"}, {0xED, header + all.substr(0, split)}, {0xE1, "Exif"},
                      {0xED, header + all.substr(split)}};
    drop_previews(m);
    ASSERT_EQ(m.jpeg_markers.size(), 3u);
    EXPECT_EQ(m.jpeg_markers[0].first, 0xE0);
    EXPECT_EQ(m.jpeg_markers[1], (std::pair<uint8_t, std::string>{0xED, header + iptc + resolution}));
    EXPECT_EQ(m.jpeg_markers[2].first, 0xE1);

    // A resource under another program's signature is walked as one of
    // Photoshop's: the caption after it stays.
    const std::string other = resource(0x0BB7, "", "x", "MeSa");
    CapturedMetadata signed_otherwise;
    signed_otherwise.jpeg_markers = {{0xED, header + other + thumbnail + iptc}};
    drop_previews(signed_otherwise);
    EXPECT_EQ(all_of(signed_otherwise, 0xED), header + other + iptc);

    for (size_t length = 0; length <= all.size(); ++length) {
        CapturedMetadata cut;
        cut.jpeg_markers = {{0xED, header + all.substr(0, length)}};
        drop_previews(cut);
        const std::string left = all_of(cut, 0xED);
        EXPECT_EQ(left.find(thumbnail.substr(0, 6)), std::string::npos) << length;
        EXPECT_LE(left.size(), header.size() + length);
    }
    for (size_t at = 0; at < all.size(); ++at) {
        CapturedMetadata changed;
        std::string bytes = all;
        bytes[at] = '\xff';
        changed.jpeg_markers = {{0xED, header + bytes}};
        drop_previews(changed);
        EXPECT_LE(all_of(changed, 0xED).size(), header.size() + all.size());
    }
}

// Stored pixels of a 3 x 2 picture numbered 1..6 row by row, and the picture
// shown for each orientation, as the EXIF standard defines it. The design
// takes the stored pixels as they are: a photo taken with the camera turned
// would lie on its side in the gallery, while every browser and viewer shows
// the original upright.
TEST(ExifOrientation, TurnsAndMirrorsStandThePictureUpright) {
    PictureBuffer stored = PictureBuffer::allocate(3, 2);
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 3; ++x) stored.pixel(x, y)[0] = static_cast<uint8_t>(1 + x + 3 * y);
    struct Case {
        int32_t orientation;
        int32_t width;
        std::string shown;  // row by row
    };
    const Case cases[] = {
        {1, 3, "123456"}, {2, 3, "321654"}, {3, 3, "654321"}, {4, 3, "456123"},
        {5, 2, "142536"}, {6, 2, "415263"}, {7, 2, "635241"}, {8, 2, "362514"},
    };
    for (const Case& c : cases) {
        PictureBuffer p = PictureBuffer::allocate(3, 2);
        std::memcpy(p.data(), stored.data(), stored.size_bytes());
        orient_upright(p, c.orientation);
        ASSERT_EQ(p.width(), c.width) << c.orientation;
        EXPECT_EQ(orientation_swaps_sides(c.orientation), c.width == 2) << c.orientation;
        std::string shown;
        for (int32_t y = 0; y < p.height(); ++y)
            for (int32_t x = 0; x < p.width(); ++x) shown += static_cast<char>('0' + p.pixel(x, y)[0]);
        EXPECT_EQ(shown, c.shown) << c.orientation;
    }
}

TEST(JpegCompleteness, AFileCutShortIsFound) {
    galvora::testing::TempFolder tmp;
    const fs::path real = fs::path(GALVORA_TESTDATA_DIR) / "exif-npm" / "test1.jpg";
    ASSERT_TRUE(fs::exists(real)) << real << " (scripts/fetch-testdata.sh)";
    std::ifstream in(real, std::ios::binary);
    const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto file = [&](const std::string& name, const std::string& bytes) {
        const fs::path p = tmp.path() / name;
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    };
    EXPECT_TRUE(jpeg_vollstaendig(real.string()));
    EXPECT_TRUE(jpeg_vollstaendig(file("padded.jpg", whole + std::string(100, '\0'))));
    EXPECT_TRUE(jpeg_vollstaendig(file("trailer.jpg", whole + "trailing data \xFF\xD8 of a video")));
    EXPECT_FALSE(jpeg_vollstaendig(file("cut.jpg", whole.substr(0, whole.size() / 2))));
    EXPECT_FALSE(jpeg_vollstaendig(file("no-end.jpg", whole.substr(0, whole.size() - 2))));
    EXPECT_FALSE(jpeg_vollstaendig(file("cut-padded.jpg", whole.substr(0, whole.size() / 2) + std::string(50, '\0'))));
    EXPECT_FALSE(jpeg_vollstaendig(file("empty.jpg", "")));
    EXPECT_FALSE(jpeg_vollstaendig(file("text.jpg", "no picture")));
    EXPECT_FALSE(jpeg_vollstaendig((tmp.path() / "missing.jpg").string()));

    // A camera file of megabytes, with zeros after its end marker; with a
    // trailer after those it is walked: read in many blocks, segments
    // skipped across their borders.
    const fs::path camera = fs::path(GALVORA_TESTDATA_DIR) / "exif-npm" / "sony-alpha-6000.jpg";
    ASSERT_TRUE(fs::exists(camera)) << camera << " (scripts/fetch-testdata.sh)";
    std::ifstream camera_in(camera, std::ios::binary);
    const std::string photo((std::istreambuf_iterator<char>(camera_in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(jpeg_vollstaendig(camera.string()));
    EXPECT_TRUE(jpeg_vollstaendig(file("camera-trailer.jpg", photo + "trailing data")));
    EXPECT_FALSE(jpeg_vollstaendig(file("camera-cut.jpg", photo.substr(0, photo.size() * 3 / 4) + std::string(4096, '\0'))));
    EXPECT_FALSE(jpeg_vollstaendig(file("camera-cut-trailer.jpg", photo.substr(0, photo.size() * 3 / 4) + "trailing data")));
}

}  // namespace
}  // namespace galvora::test
