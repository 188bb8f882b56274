// Copies of JPEG, PNG, TIFF, GIF, PSD and TGA files without the photo's
// metadata: what goes, what stays byte for byte, the orientation kept
// alone, and hostile files (cut short, lengths past the end, bytes changed)
// that are refused or walked without reading past their end.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "foundation/temp_folder.h"
#include "image/image_test_support.h"
#include "image/picture_io.h"
#include "image/picture_type.h"
#include "image/tagged_pictures.h"
#include "picture/exif_orientation.h"
#include "picture/metadata_free_copy.h"

namespace galvora::test {
namespace {

namespace fs = std::filesystem;

std::string segment(uint8_t code, const std::string& payload) {
    const size_t length = payload.size() + 2;
    return std::string{'\xff', static_cast<char>(code), static_cast<char>(length >> 8), static_cast<char>(length)} +
           payload;
}

// An EXIF block (big- or little-endian) whose first directory holds the
// orientation and an Artist text, with a GPS directory pointer beside it.
std::string exif_payload(uint16_t orientation, bool big_endian = true) {
    std::string t = big_endian ? std::string("MM\0\x2A", 4) : std::string("II\x2A\0", 4);
    auto put = [&](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            const int shift = big_endian ? 8 * (bytes - 1 - i) : 8 * i;
            t.push_back(static_cast<char>((v >> shift) & 0xFF));
        }
    };
    put(8, 4);
    put(3, 2);
    put(274, 2), put(3, 2), put(1, 4), put(orientation, 2), put(0, 2);
    put(315, 2), put(2, 2), put(12, 4), put(50, 4);  // Artist, at offset 50
    put(34853, 2), put(4, 2), put(1, 4), put(62, 4);  // the GPS directory
    put(0, 4);
    t += std::string("Ann Example", 11) + '\0';
    put(0, 2), put(0, 4);  // an empty GPS directory
    return std::string("Exif\0\0", 6) + t;
}

// A JPEG written by the program, with `segments` put after its JFIF header
// and `trailer` after its end marker; `picture` gets the bytes from the first
// segment after the header to the end marker, which a copy keeps.
std::string jpeg_with(const std::string& segments, const std::string& trailer, std::string* picture = nullptr) {
    galvora::testing::TempFolder dir;
    const std::string path = (dir.path() / "p.jpg").string();
    int32_t used = 0;
    WriteImage(path, picture_type::jpeg, pattern(40, 24), 90, 0, false, 1, used);
    const std::string plain = read_bytes(path);
    const size_t after_jfif = 4 + ((static_cast<uint8_t>(plain[4]) << 8) | static_cast<uint8_t>(plain[5]));
    if (picture != nullptr) *picture = plain.substr(after_jfif);
    return plain.substr(0, after_jfif) + segments + plain.substr(after_jfif) + trailer;
}

CapturedMetadata markers_of(const std::string& jpeg) {
    galvora::testing::TempFolder dir;
    const std::string path = (dir.path() / "m.jpg").string();
    write_bytes(path, jpeg);
    CapturedMetadata meta;
    int32_t w = 0, h = 0;
    GetImageDims(path, picture_type::jpeg, w, h, nullptr, &meta);
    return meta;
}

PictureBuffer pixels_of(const std::string& bytes, int32_t type) {
    galvora::testing::TempFolder dir;
    const std::string path = (dir.path() / "x").string();
    write_bytes(path, bytes);
    PictureBuffer buffer;
    int32_t w = 0, h = 0;
    ReadImage(path, type, buffer, w, h);
    return buffer;
}

const std::string kIcc = std::string("ICC_PROFILE\0\x01\x01", 14) + "a colour profile";

std::string private_segments(uint16_t orientation) {
    return segment(0xE1, exif_payload(orientation)) +
           segment(0xE1, std::string("http://ns.adobe.com/xap/1.0/\0", 29) + "<x:xmpmeta>GPS, author</x:xmpmeta>") +
           segment(0xED, std::string("Photoshop 3.0\0", 14) + "8BIM\x04\x04 IPTC by-line") +
           segment(0xFE, "a comment about the photo") + segment(0xE2, kIcc) +
           segment(0xEC, std::string("Ducky\0", 6) + "a copyright") + segment(0xEE, "Adobe\0\x64\0\0\0\0\x01");
}

TEST(MetadataFreeCopy, JpegLosesItsMetadataAndKeepsItsPicture) {
    std::string picture;
    const std::string original =
        jpeg_with(private_segments(6), std::string("\xff\xd8 a preview with its own EXIF, GPS", 36), &picture);
    const std::optional<std::string> copy = jpeg_without_metadata(original);
    ASSERT_TRUE(copy);
    for (const char* gone : {"Ann Example", "xmpmeta", "Photoshop", "IPTC", "a comment", "Ducky", "preview"})
        EXPECT_EQ(copy->find(gone), std::string::npos) << gone;
    // The picture data, from the first table to the end marker, byte for byte.
    EXPECT_TRUE(copy->ends_with(picture));
    EXPECT_TRUE(same_pixels(pixels_of(*copy, picture_type::jpeg), pixels_of(original, picture_type::jpeg)));
    // What says how it looks stays: the JFIF header, the colour profile,
    // Adobe's colour transform; the orientation stands alone in its EXIF.
    const CapturedMetadata kept = markers_of(*copy);
    ASSERT_EQ(kept.jpeg_markers.size(), 4u);
    EXPECT_EQ(kept.jpeg_markers[0].first, 0xE0);
    EXPECT_EQ(kept.jpeg_markers[1].first, 0xE1);
    EXPECT_EQ(kept.jpeg_markers[1].second.size(), 32u);
    EXPECT_EQ(kept.jpeg_markers[2], (std::pair<uint8_t, std::string>{0xE2, kIcc}));
    EXPECT_EQ(kept.jpeg_markers[3].first, 0xEE);
    EXPECT_EQ(jpeg_orientation(kept).value, 6);
    EXPECT_FALSE(carries_photo_metadata(kept));
    EXPECT_TRUE(carries_photo_metadata(markers_of(original)));
    // A copy of the copy is the same.
    EXPECT_EQ(jpeg_without_metadata(*copy), copy);
}

TEST(MetadataFreeCopy, EveryOrientationStaysAndUprightNeedsNoExif) {
    for (bool big_endian : {true, false}) {
        for (uint16_t orientation = 1; orientation <= 8; ++orientation) {
            SCOPED_TRACE(std::to_string(orientation) + (big_endian ? " MM" : " II"));
            const std::optional<std::string> copy =
                jpeg_without_metadata(jpeg_with(segment(0xE1, exif_payload(orientation, big_endian)), ""));
            ASSERT_TRUE(copy);
            const CapturedMetadata kept = markers_of(*copy);
            EXPECT_EQ(jpeg_orientation(kept).value, orientation);
            EXPECT_EQ(kept.jpeg_markers.size(), orientation == 1 ? 1u : 2u);
            EXPECT_FALSE(carries_photo_metadata(kept));
        }
    }
}

TEST(MetadataFreeCopy, JfifThumbnailGoes) {
    std::string with_thumbnail = jpeg_with("", "");
    // The program's header with a 1 x 1 thumbnail of three bytes.
    const std::string jfif = std::string("JFIF\0\x01\x01\0\0\x01\0\x01\x01\x01", 14) + "RGB";
    with_thumbnail = with_thumbnail.substr(0, 2) + segment(0xE0, jfif) + with_thumbnail.substr(20);
    const std::optional<std::string> copy = jpeg_without_metadata(with_thumbnail);
    ASSERT_TRUE(copy);
    const CapturedMetadata kept = markers_of(*copy);
    ASSERT_EQ(kept.jpeg_markers.size(), 1u);
    EXPECT_EQ(kept.jpeg_markers[0].second, std::string("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14));
    EXPECT_TRUE(carries_photo_metadata(markers_of(with_thumbnail)));
}

TEST(MetadataFreeCopy, HostileJpegsAreRefusedOrWalkedInBounds) {
    const std::string whole = jpeg_with(private_segments(3), "");
    // Cut short anywhere before its end marker: refused.
    for (size_t length = 0; length < whole.size() - 1; ++length)
        EXPECT_FALSE(jpeg_without_metadata(std::string_view(whole).substr(0, length))) << length;
    // A length past the end, junk between segments, no picture data.
    std::string past = whole;
    past[4] = '\x7f';
    EXPECT_FALSE(jpeg_without_metadata(past));
    EXPECT_FALSE(jpeg_without_metadata(whole.substr(0, 20) + "junk" + whole.substr(20)));
    EXPECT_FALSE(jpeg_without_metadata(std::string("\xff\xd8\xff\xd9", 4)));
    EXPECT_FALSE(jpeg_without_metadata(segment(0xE1, "x")));
    // Any byte changed: whatever comes out is walked within the file (the
    // sanitizers watch) and is a JPEG from start to end marker.
    for (size_t at = 0; at < whole.size(); ++at) {
        for (char value : {'\0', '\xff', '\x7f'}) {
            std::string changed = whole;
            changed[at] = value;
            const std::optional<std::string> copy = jpeg_without_metadata(changed);
            if (!copy) continue;
            EXPECT_TRUE(copy->starts_with("\xff\xd8") && copy->ends_with("\xff\xd9")) << at;
            EXPECT_EQ(copy->find("Ann Example"), std::string::npos) << at;
        }
    }
}

uint32_t crc32_of(const std::string& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (char ch : bytes) {
        crc ^= static_cast<uint8_t>(ch);
        for (int k = 0; k < 8; ++k) crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    return crc ^ 0xFFFFFFFFu;
}

std::string chunk(const std::string& type, const std::string& data) {
    const auto be32 = [](uint32_t v) {
        std::string b;
        for (int shift = 24; shift >= 0; shift -= 8) b += static_cast<char>((v >> shift) & 0xFF);
        return b;
    };
    return be32(static_cast<uint32_t>(data.size())) + type + data + be32(crc32_of(type + data));
}

// A PNG written by the program with its texts, and chunks put before its
// first data chunk.
std::string png_with(const std::string& chunks, const std::string& trailer = "") {
    galvora::testing::TempFolder dir;
    const std::string path = (dir.path() / "p.png").string();
    CapturedMetadata texts;
    texts.png_texts = {{"Author", "Ann Example"}, {"Comment", "taken at home"}};
    int32_t used = 0;
    WriteImage(path, picture_type::png, pattern(40, 24), 90, 0, false, 1, used, &texts);
    const std::string plain = read_bytes(path);
    const size_t first_data = plain.find("IDAT") - 4;
    return plain.substr(0, first_data) + chunks + plain.substr(first_data) + trailer;
}

TEST(MetadataFreeCopy, PngLosesTextsAndExifAndKeepsItsPicture) {
    const std::string original =
        png_with(chunk("eXIf", exif_payload(8).substr(6)) + chunk("tIME", "\x07\xe8\x01\x02\x03\x04\x05") +
                     chunk("prVW", "a preview") + chunk("gAMA", std::string("\0\0\xb1\x8f", 4)),
                 "trailing bytes with Ann Example");
    const std::optional<std::string> copy = png_without_metadata(original);
    ASSERT_TRUE(copy);
    for (const char* gone : {"Ann Example", "taken at home", "tEXt", "zTXt", "iTXt", "tIME", "prVW", "trailing"})
        EXPECT_EQ(copy->find(gone), std::string::npos) << gone;
    EXPECT_NE(copy->find("gAMA"), std::string::npos);
    // The orientation alone, in an EXIF chunk with its checksum.
    const std::string exif = "0000001a655849664d4d002a0000000800010112000300000001000800000000000086583034";
    std::string expected;
    for (size_t i = 0; i < exif.size(); i += 2) expected += static_cast<char>(std::stoi(exif.substr(i, 2), nullptr, 16));
    EXPECT_NE(copy->find(expected), std::string::npos);
    EXPECT_TRUE(copy->ends_with(std::string("IEND\xae\x42\x60\x82", 8)));
    EXPECT_TRUE(same_pixels(pixels_of(*copy, picture_type::png), pixels_of(original, picture_type::png)));
    EXPECT_EQ(png_without_metadata(*copy), copy);
}

TEST(MetadataFreeCopy, HostilePngsAreRefused) {
    const std::string whole = png_with("");
    for (size_t length = 0; length < whole.size(); ++length)
        EXPECT_FALSE(png_without_metadata(std::string_view(whole).substr(0, length))) << length;
    // A critical chunk of a kind unknown here may be part of the picture.
    EXPECT_FALSE(png_without_metadata(png_with(chunk("ABCD", "?"))));
    std::string past = whole;
    past[8] = '\x7f';  // the header chunk's length past the end
    EXPECT_FALSE(png_without_metadata(past));
    for (size_t at = 0; at < whole.size(); ++at) {
        std::string changed = whole;
        changed[at] = '\xff';
        const std::optional<std::string> copy = png_without_metadata(changed);
        if (copy) {
            EXPECT_EQ(copy->find("Ann Example"), std::string::npos) << at;
        }
    }
}

using Rewrite = std::optional<std::string> (*)(std::string_view);

// What every rewrite owes a hostile file: cut short anywhere or with any
// byte changed, it is refused or walked within its bytes (the sanitizers
// watch), and whatever comes out rewrites to itself; cut short, it holds
// none of the secret. (A changed offset may point a picture's own tag at
// any bytes of the file: what the file itself puts there, it gets.)
void expect_hostile_files_handled(Rewrite rewrite, const std::string& whole, const std::string& secret) {
    for (size_t length = 0; length < whole.size(); ++length) {
        const std::optional<std::string> copy = rewrite(std::string_view(whole).substr(0, length));
        if (copy) {
            EXPECT_EQ(copy->find(secret), std::string::npos) << "cut at " << length;
        }
    }
    for (size_t at = 0; at < whole.size(); ++at) {
        for (char value : {'\0', '\xff', '\x7f', '\x01'}) {
            std::string changed = whole;
            changed[at] = value;
            const std::optional<std::string> copy = rewrite(changed);
            if (copy) {
                EXPECT_EQ(rewrite(*copy), copy) << "changed at " << at;
            }
        }
    }
}

// Whether copy_tells_more finds the file's data, through a file.
bool tells_more(const std::string& bytes, int32_t type) {
    galvora::testing::TempFolder dir;
    const std::string path = (dir.path() / "clone").string();
    write_bytes(path, bytes);
    return copy_tells_more(path, type);
}

StoredOrientation orientation_of_file(const std::string& bytes, int32_t type) {
    galvora::testing::TempFolder dir;
    const std::string path = (dir.path() / "o").string();
    write_bytes(path, bytes);
    int32_t w = 0, h = 0;
    StoredOrientation o;
    GetImageDims(path, type, w, h, nullptr, nullptr, nullptr, nullptr, &o);
    return o;
}

const std::string kXmp = "<x:xmpmeta>GPS, author</x:xmpmeta>";

// A TIFF of two strips as a camera or an editor leaves it: the author, the
// camera, a description, XMP, IPTC, Photoshop's data and a pointer to an
// EXIF directory beside the picture's own tags and its colour profile.
std::string private_tiff(uint16_t orientation, bool big_endian) {
    const ByteOrder o{big_endian};
    return tiff_file(pattern(7, 5), orientation,
                     {text_entry(315, "Ann Example"), text_entry(271, "a camera"), text_entry(270, "at home"),
                      {700, 1, static_cast<uint32_t>(kXmp.size()), kXmp},
                      {33723, 7, 16, "IPTC by-line Ann"},
                      {34377, 7, 18, "8BIM Photoshop Ann"},
                      long_entry(o, 34665, 8),
                      {34675, 7, 16, "a colour profile"},
                      {282, 5, 1, o.number(72, 4) + o.number(1, 4)}},
                     big_endian, 2);
}

TEST(MetadataFreeCopy, TiffKeepsItsPictureTagsAndStrips) {
    for (const bool big_endian : {false, true}) {
        for (uint16_t orientation : {1, 6}) {
            SCOPED_TRACE(std::string(big_endian ? "MM " : "II ") + std::to_string(orientation));
            const std::string original = private_tiff(orientation, big_endian);
            const std::optional<std::string> copy = tiff_without_metadata(original);
            ASSERT_TRUE(copy);
            for (const char* gone : {"Ann", "a camera", "at home", "xmpmeta", "IPTC", "Photoshop"})
                EXPECT_EQ(copy->find(gone), std::string::npos) << gone;
            EXPECT_NE(copy->find("a colour profile"), std::string::npos);
            EXPECT_TRUE(same_pixels(pixels_of(*copy, picture_type::tiff), pixels_of(original, picture_type::tiff)));
            EXPECT_EQ(orientation_of_file(*copy, picture_type::tiff).value, orientation);
            EXPECT_EQ(tiff_without_metadata(*copy), copy);
            EXPECT_TRUE(tells_more(original, picture_type::tiff));
            EXPECT_FALSE(tells_more(*copy, picture_type::tiff));
        }
    }
}

TEST(MetadataFreeCopy, TiffsItCannotRewriteAreRefused) {
    const ByteOrder o{false};
    std::string big = private_tiff(1, false);
    big[2] = 43;  // a BigTIFF
    std::string past = private_tiff(1, false);
    const size_t entry = past.find(std::string("\x11\x01\x04\x00\x02\x00\x00\x00", 8));  // the strip offsets
    ASSERT_NE(entry, std::string::npos);
    past[entry + 11] = '\x7f';  // their table past the end
    // Three kept values each naming half the file from its start (an empty
    // value is written as offset 0): more than the file together.
    const uint32_t half = static_cast<uint32_t>(tiff_file(pattern(3, 2), 1).size() / 2);
    std::vector<TiffEntry> halves;
    for (const uint16_t tag : {291, 301, 320}) halves.push_back({tag, 1, half, ""});
    const std::string overlapping = tiff_file(pattern(3, 2), 1, halves);
    const std::pair<const char*, std::string> cases[] = {
        {"values larger than the file together", overlapping},
        {"BigTIFF", big},
        {"strip offsets' table past the end", past},
        {"old-style JPEG", tiff_file(pattern(3, 2), 1, {short_entry(o, 259, 6)})},
        {"no byte order", "XX" + private_tiff(1, false).substr(2)},
        {"tiles and strips", tiff_file(pattern(3, 2), 1, {long_entry(o, 324, 8), long_entry(o, 325, 1)})},
        {"a tag twice", tiff_file(pattern(3, 2), 1, {long_entry(o, 256, 3)})},
    };
    for (const auto& [what, bytes] : cases) EXPECT_FALSE(tiff_without_metadata(bytes)) << what;
    expect_hostile_files_handled(tiff_without_metadata, private_tiff(6, true), "Ann");
}

// A GIF as an editor leaves it: a comment, an XMP block and the looping of an
// animation before its first frame, a second frame with its timing, a
// comment between them, and bytes after its trailer.
std::string private_gif(std::string* frames = nullptr) {
    galvora::testing::TempFolder dir;
    const std::string path = (dir.path() / "p.gif").string();
    int32_t used = 0;
    WriteImage(path, picture_type::gif, pattern(6, 4), 90, 0, false, 1, used);
    const std::string plain = read_bytes(path);
    const size_t first = 13 + (size_t{3} << ((static_cast<uint8_t>(plain[10]) & 7) + 1));
    const std::string image = plain.substr(first, plain.size() - 1 - first);
    const std::string timing("\x21\xf9\x04\x04\x0a\x00\x00\x00", 8);
    const std::string loop = std::string("\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
    const std::string xmp = std::string("\x21\xff\x0bXMP DataXMP", 14) + static_cast<char>(kXmp.size()) + kXmp + '\0';
    const std::string comment = std::string("\x21\xfe\x0b", 3) + "Ann Example" + '\0';
    if (frames != nullptr) *frames = timing + image + timing + image;
    return "GIF89a" + plain.substr(6, first - 6) + comment + xmp + loop + timing + image + comment + timing + image +
           "\x3b" + "after the trailer: Ann";
}

TEST(MetadataFreeCopy, GifKeepsItsFramesAndLosesItsBlocks) {
    std::string frames;
    const std::string original = private_gif(&frames);
    const std::optional<std::string> copy = gif_without_metadata(original);
    ASSERT_TRUE(copy);
    for (const char* gone : {"Ann", "xmpmeta", "XMP DataXMP", "after the trailer"})
        EXPECT_EQ(copy->find(gone), std::string::npos) << gone;
    EXPECT_NE(copy->find("NETSCAPE2.0"), std::string::npos);
    EXPECT_NE(copy->find(frames), std::string::npos) << "both frames with their timing, byte for byte";
    EXPECT_TRUE(copy->ends_with(frames + "\x3b"));
    EXPECT_TRUE(same_pixels(pixels_of(*copy, picture_type::gif), pixels_of(original, picture_type::gif)));
    EXPECT_EQ(gif_without_metadata(*copy), copy);
    EXPECT_TRUE(tells_more(original, picture_type::gif));
    EXPECT_FALSE(tells_more(*copy, picture_type::gif));
    // No trailer, no frame, a block running past the end: refused.
    EXPECT_FALSE(gif_without_metadata(original.substr(0, original.find("\x3b" "after"))));
    EXPECT_FALSE(gif_without_metadata(original.substr(0, original.find("\x21\xfe")) + "\x3b"));
    expect_hostile_files_handled(gif_without_metadata, original, "Ann");
}

// A PSD as an editor leaves it: its EXIF with the orientation, IPTC, XMP, a
// thumbnail, a caption and a URL beside its resolution and colour profile,
// the kept ones with names that tell something too.
std::string private_psd(uint16_t orientation) {
    return psd_file(pattern(5, 3), {{1058, "exif", camera_exif(orientation)},
                                    {1028, "", "IPTC by-line Ann"},
                                    {1060, "", kXmp},
                                    {1036, "", "a thumbnail of Ann"},
                                    {1035, "", "http://ann.example/"},
                                    {1005, "Ann's settings", std::string(16, '\x01')},
                                    {1039, "", "a colour profile"}});
}

TEST(MetadataFreeCopy, PsdKeepsItsPictureAndLosesItsResources) {
    for (uint16_t orientation : {1, 8}) {
        SCOPED_TRACE(orientation);
        const std::string original = private_psd(orientation);
        const std::optional<std::string> copy = psd_without_metadata(original);
        ASSERT_TRUE(copy);
        for (const char* gone : {"Ann", "xmpmeta", "IPTC", "thumbnail", "http"})
            EXPECT_EQ(copy->find(gone), std::string::npos) << gone;
        EXPECT_NE(copy->find("a colour profile"), std::string::npos);
        EXPECT_NE(copy->find(std::string(16, '\x01')), std::string::npos) << "the resolution";
        EXPECT_EQ(orientation_of_file(*copy, picture_type::psd).value, orientation);
        EXPECT_EQ(copy->find(orientation_exif_block(orientation)) != std::string::npos, orientation != 1);
        EXPECT_TRUE(same_pixels(pixels_of(*copy, picture_type::psd), pixels_of(original, picture_type::psd)));
        EXPECT_EQ(psd_without_metadata(*copy), copy);
        EXPECT_TRUE(tells_more(original, picture_type::psd));
        EXPECT_FALSE(tells_more(*copy, picture_type::psd));
    }
    expect_hostile_files_handled(psd_without_metadata, private_psd(6), "Ann");
}

// A PSD of picture as a layered-image program saves it: a layer section
// holding a hidden layer "LAYERSECRET-Jane" with pixels of its own (counted
// negative when `transparent`: the composite's first extra channel is then
// its transparency), a composite packed row by row with an extra channel
// named "Jane's mask" after its colours, and the resources naming it.
std::string layered_psd(const PictureBuffer& picture, bool transparent) {
    const ByteOrder o{true};
    const auto w = static_cast<uint32_t>(picture.width()), h = static_cast<uint32_t>(picture.height());
    std::string out = "8BPS";
    o.put(out, 1, 2);
    out += std::string(6, '\0');
    o.put(out, 4, 2);  // RGB and one extra channel
    o.put(out, h, 4);
    o.put(out, w, 4);
    o.put(out, 8, 2);
    o.put(out, 3, 2);
    o.put(out, 0, 4);
    std::string resources = "8BIM";
    o.put(resources, 1006, 2);
    resources += std::string("\0\0", 2);
    const std::string names = std::string(1, '\x0b') + "Jane's mask";  // a Pascal string
    o.put(resources, static_cast<uint32_t>(names.size()), 4);
    resources += names;
    o.put(out, static_cast<uint32_t>(resources.size()), 4);
    out += resources;
    // The layer: its bounds, three channels of raw pixels, blending, hidden
    // (flag 2), and its name padded to four bytes.
    std::string layer;
    for (uint32_t v : {0u, 0u, h, w}) o.put(layer, v, 4);
    o.put(layer, 3, 2);
    for (uint16_t id = 0; id < 3; ++id) {
        o.put(layer, id, 2);
        o.put(layer, 2 + w * h, 4);
    }
    layer += "8BIMnorm";
    layer += std::string("\xff\0\x02\0", 4);
    const std::string name = std::string(1, '\x10') + "LAYERSECRET-Jane" + std::string(3, '\0');
    o.put(layer, static_cast<uint32_t>(8 + name.size()), 4);
    o.put(layer, 0, 4);
    o.put(layer, 0, 4);
    layer += name;
    for (int c = 0; c < 3; ++c) {
        o.put(layer, 0, 2);
        layer += std::string(static_cast<size_t>(w) * h, static_cast<char>(0x40 + c));
    }
    std::string info;
    o.put(info, transparent ? 0xFFFFu : 1u, 2);  // -1 or 1 layer
    info += layer;
    if (info.size() % 2 != 0) info += '\0';
    std::string section;
    o.put(section, static_cast<uint32_t>(info.size()), 4);
    section += info;
    o.put(section, 0, 4);  // no global mask
    o.put(out, static_cast<uint32_t>(section.size()), 4);
    out += section;
    // The composite, each row one literal run of PackBits.
    o.put(out, 1, 2);
    for (uint32_t row = 0; row < 4 * h; ++row) o.put(out, 1 + w, 2);
    for (uint32_t c = 0; c < 4; ++c)
        for (uint32_t y = 0; y < h; ++y) {
            out += static_cast<char>(w - 1);
            for (uint32_t x = 0; x < w; ++x)
                out += c < 3 ? static_cast<char>(picture.pixel(static_cast<int32_t>(x), static_cast<int32_t>(y))[c])
                             : '\x80';
        }
    return out;
}

TEST(MetadataFreeCopy, PsdBecomesTheFlatPictureItShows) {
    const PictureBuffer picture = pattern(6, 4);
    const std::string original = layered_psd(picture, false);
    const std::optional<std::string> copy = psd_without_metadata(original);
    ASSERT_TRUE(copy);
    // The layer's name and its pixels, and the extra channel's name.
    for (const std::string& gone : {std::string("LAYERSECRET"), std::string("Jane"), std::string(24, '\x40')})
        EXPECT_EQ(copy->find(gone), std::string::npos) << gone;
    EXPECT_EQ(copy->substr(12, 2), std::string("\0\x03", 2)) << "its colour channels alone";
    EXPECT_TRUE(same_pixels(pixels_of(*copy, picture_type::psd), picture));
    EXPECT_TRUE(same_pixels(pixels_of(original, picture_type::psd), picture));
    EXPECT_EQ(psd_without_metadata(*copy), copy);
    EXPECT_TRUE(tells_more(original, picture_type::psd));
    EXPECT_FALSE(tells_more(*copy, picture_type::psd));
    expect_hostile_files_handled(psd_without_metadata, original, "LAYERSECRET");

    // A transparency that only the layers tell: made from the pixels, and a
    // copy an earlier version made of it is made again.
    const std::string transparent = layered_psd(picture, true);
    EXPECT_FALSE(psd_without_metadata(transparent));
    EXPECT_TRUE(tells_more(transparent, picture_type::psd));
}

// A TGA with an identification field and an extension area naming its
// author, written uncompressed by the program or run-length coded by hand.
std::string private_tga(bool run_length) {
    std::string plain;
    if (run_length) {
        // 3 x 2, 24 bits: a run of three pixels, then three pixels as they are.
        plain = std::string("\0\0\x0a\0\0\0\0\0\0\0\0\0\x03\0\x02\0\x18\0", 18) + "\x82\x10\x20\x30" +
                "\x02\x01\x02\x03\x04\x05\x06\x07\x08\x09";
    } else {
        galvora::testing::TempFolder dir;
        const std::string path = (dir.path() / "p.tga").string();
        int32_t used = 0;
        WriteImage(path, picture_type::tga, pattern(5, 3), 90, 0, false, 1, used);
        plain = read_bytes(path);
        plain.resize(plain.size() - 26);  // its footer
    }
    const std::string id = "Ann's camera";
    std::string extension(495, '\0');
    extension[0] = '\xef', extension[1] = '\x01';
    extension.replace(2, 11, "Ann Example");
    extension.replace(43, 13, "taken at home");
    std::string out = plain;
    out[0] = static_cast<char>(id.size());
    out.insert(18, id);
    const uint32_t extension_at = static_cast<uint32_t>(out.size());
    out += extension;
    ByteOrder{false}.put(out, extension_at, 4);
    ByteOrder{false}.put(out, 0, 4);
    return out + std::string("TRUEVISION-XFILE.\0", 18);
}

TEST(MetadataFreeCopy, TgaKeepsItsPictureAndLosesItsAuthor) {
    for (const bool run_length : {false, true}) {
        SCOPED_TRACE(run_length);
        const std::string original = private_tga(run_length);
        const std::optional<std::string> copy = tga_without_metadata(original);
        ASSERT_TRUE(copy);
        for (const char* gone : {"Ann", "taken at home"}) EXPECT_EQ(copy->find(gone), std::string::npos) << gone;
        EXPECT_TRUE(same_pixels(pixels_of(*copy, picture_type::tga), pixels_of(original, picture_type::tga)));
        EXPECT_EQ(tga_without_metadata(*copy), copy);
        EXPECT_TRUE(tells_more(original, picture_type::tga));
        EXPECT_FALSE(tells_more(*copy, picture_type::tga));
        expect_hostile_files_handled(tga_without_metadata, original, "Ann");
    }
}

}  // namespace
}  // namespace galvora::test
