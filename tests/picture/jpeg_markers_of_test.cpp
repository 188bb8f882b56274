// The photo's data of a TIFF, a camera RAW file or an EXIF block as the
// markers of a JPEG clone: what the program's own readers find in them, what
// stays out (the picture's own tags, the maker's notes, a value too long
// for its segment), and hostile structures (cut short, bytes changed) that
// give no more than sound segments.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "image/metadata/exif_reader.h"
#include "image/metadata/picture_metadata.h"
#include "image/metadata/read_image_metadata.h"
#include "image/orientation.h"
#include "image/picture_type.h"
#include "image/tagged_pictures.h"
#include "picture/exif_orientation.h"
#include "picture/jpeg_markers_of.h"
#include "picture/tiff_directory.h"

namespace galvora::test {
namespace {

constexpr std::string_view kExifHeader("Exif\0\0", 6);
const std::string kIptc = std::string("\x1c\x02\x50\x00\x0b", 5) + "Ann Example";  // 2:80 By-line
const std::string kXmpPacket = "<x:xmpmeta><dc:creator>Ann Example</dc:creator></x:xmpmeta>";

// A camera's TIFF structure: the picture's own tags and a strip, the photo's
// description, camera, orientation and photographer, its XMP and IPTC, an
// EXIF directory (an exposure time, a maker note, an interoperability
// directory) and a GPS directory; `exif_extra` goes into the EXIF directory,
// `first_extra` into the first.
std::string camera_tiff(bool big_endian, uint16_t orientation, std::vector<TiffEntry> exif_extra = {},
                        std::vector<TiffEntry> first_extra = {}) {
    const ByteOrder o{big_endian};
    std::vector<TiffEntry> first = {long_entry(o, 256, 4), long_entry(o, 257, 2), short_entry(o, 259, 1),
                                    long_entry(o, 273, 0), long_entry(o, 279, 24), text_entry(270, "at home"),
                                    text_entry(271, "Camera Co"), short_entry(o, 274, orientation),
                                    text_entry(315, "Ann Example"), {700, 1, static_cast<uint32_t>(kXmpPacket.size()), kXmpPacket},
                                    {33723, 7, static_cast<uint32_t>(kIptc.size()), kIptc},
                                    long_entry(o, 34665, 0), long_entry(o, 34853, 0)};
    for (TiffEntry& e : first_extra) first.push_back(std::move(e));
    // The EXIF and GPS directories follow the first one's values.
    std::vector<TiffEntry> exif = {{33434, 5, 1, o.number(1, 4) + o.number(125, 4)},
                                   {37500, 7, 12, "MAKER NOTES!"}, long_entry(o, 40965, 8)};
    for (TiffEntry& e : exif_extra) exif.push_back(std::move(e));
    std::sort(exif.begin(), exif.end(), [](const TiffEntry& a, const TiffEntry& b) { return a.tag < b.tag; });
    const auto directory = [&](const std::vector<TiffEntry>& entries, size_t at) {
        std::string out, values;
        o.put(out, static_cast<uint32_t>(entries.size()), 2);
        const size_t values_at = at + 2 + entries.size() * 12 + 4;
        for (const TiffEntry& e : entries) {
            o.put(out, e.tag, 2), o.put(out, e.type, 2), o.put(out, e.count, 4);
            if (e.value.size() <= 4) {
                out += e.value + std::string(4 - e.value.size(), '\0');
            } else {
                o.put(out, static_cast<uint32_t>(values_at + values.size()), 4);
                values += e.value + std::string(e.value.size() % 2, '\0');
            }
        }
        o.put(out, 0, 4);
        return out + values;
    };
    const size_t exif_at = tiff_data_at(first);
    const std::string exif_directory = directory(exif, exif_at);
    const size_t gps_at = exif_at + exif_directory.size();
    const std::string gps_directory =
        directory({{1, 2, 2, std::string("N\0\0\0", 4)}, {2, 5, 3, o.number(39, 4) + o.number(1, 4) + o.number(54, 4) +
                                                                      o.number(1, 4) + o.number(55, 4) + o.number(1, 4)}},
                  gps_at);
    const size_t strip_at = gps_at + gps_directory.size();
    for (TiffEntry& e : first) {
        if (e.tag == 34665) e = long_entry(o, 34665, static_cast<uint32_t>(exif_at));
        if (e.tag == 34853) e = long_entry(o, 34853, static_cast<uint32_t>(gps_at));
        if (e.tag == 273) e = long_entry(o, 273, static_cast<uint32_t>(strip_at));
    }
    return tiff_structure(o, first, exif_directory + gps_directory + std::string(24, '\x7f'));
}

// What the program's readers find in markers, as in a JPEG original.
struct Read {
    PictureMetadata lists;
    MetadataReadReport report;
};
void read(const CapturedMetadata& markers, Read& r) {
    r.report = ReadImageMetadata(r.lists, markers, picture_type::jpeg);
}

const std::string* exif_segment(const CapturedMetadata& m) {
    for (const auto& [code, payload] : m.jpeg_markers)
        if (code == 0xE1 && std::string_view(payload).starts_with(kExifHeader)) return &payload;
    return nullptr;
}

TEST(JpegMarkersOf, CarryThePhotosDataOfATiffStructure) {
    for (const bool big_endian : {false, true}) {
        SCOPED_TRACE(big_endian ? "MM" : "II");
        CapturedMetadata head;
        head.tiff_exif = camera_tiff(big_endian, 6);
        CapturedMetadata markers = jpeg_markers_of(head);
        Read r;
        read(markers, r);
        EXPECT_EQ(r.report.exif_segments, 2);  // every APP1 is looked at: the EXIF's and the XMP's
        EXPECT_EQ(r.report.iptc_segments, 1);
        EXPECT_FALSE(r.report.damaged);
        for (const int32_t tag : {270, 271, 274, 315, 33434}) EXPECT_NE(r.lists.ExifTag(kSectionMain, tag), nullptr) << tag;
        EXPECT_EQ(std::get<std::string>(r.lists.ExifTag(kSectionMain, 315)->inhalt.at(0)), "Ann Example");
        ASSERT_NE(r.lists.ExifTag(kSectionGps, 2), nullptr);
        EXPECT_EQ(r.lists.ExifTag(kSectionGps, 2)->inhalt.size(), 3u);
        ASSERT_NE(r.lists.IptcTag(80), nullptr);
        EXPECT_EQ(r.lists.IptcTag(80)->inhalt, "Ann Example");
        // The picture's own tags, the maker's notes, the pointers into the
        // original and a preview stay out.
        for (const int32_t tag : {256, 257, 259, 273, 279, 700, 33723, 37500, 40965})
            EXPECT_EQ(r.lists.ExifTag(kSectionMain, tag), nullptr) << tag;
        EXPECT_EQ(r.lists.ExifCount(kSectionThumbnail), 0);
        const std::string* exif = exif_segment(markers);
        ASSERT_NE(exif, nullptr);
        EXPECT_EQ(exif->find("MAKER NOTES"), std::string::npos);
        bool xmp = false;
        for (const auto& [code, payload] : markers.jpeg_markers)
            xmp = xmp || (code == 0xE1 && payload == std::string(kXmpSignature) + kXmpPacket);
        EXPECT_TRUE(xmp);
        // As a clone written upright carries them, they say so.
        EXPECT_EQ(jpeg_orientation(markers).value, 6);
        reset_orientation(markers);
        EXPECT_EQ(jpeg_orientation(markers).value, 1);
    }
}

TEST(JpegMarkersOf, AnExifBlockGivesItsExifAlone) {
    CapturedMetadata head;
    head.exif = camera_exif(3);
    const CapturedMetadata markers = jpeg_markers_of(head);
    ASSERT_EQ(markers.jpeg_markers.size(), 1u);
    Read r;
    read(markers, r);
    EXPECT_EQ(std::get<std::string>(r.lists.ExifTag(kSectionMain, 315)->inhalt.at(0)), "Ann Example");
    EXPECT_NE(r.lists.ExifTag(kSectionGps, 1), nullptr);
    EXPECT_EQ(jpeg_orientation(markers).value, 3);
    EXPECT_TRUE(jpeg_markers_of(CapturedMetadata{}).jpeg_markers.empty());
}

TEST(JpegMarkersOf, AValueTooLongForItsSegmentIsLeftOut) {
    CapturedMetadata head;
    head.tiff_exif = camera_tiff(false, 1, {{37510, 7, 70000, std::string(70000, 'c')}});  // a user comment
    const CapturedMetadata markers = jpeg_markers_of(head);
    const std::string* exif = exif_segment(markers);
    ASSERT_NE(exif, nullptr);
    EXPECT_LE(exif->size(), 65533u);
    Read r;
    read(markers, r);
    EXPECT_EQ(r.lists.ExifTag(kSectionMain, 37510), nullptr);
    EXPECT_NE(r.lists.ExifTag(kSectionMain, 33434), nullptr);
    EXPECT_NE(r.lists.ExifTag(kSectionMain, 315), nullptr);
}

// Values of odd length (text with its closing zero, an undefined comment)
// beside each other in the first and the EXIF directory: each comes through
// byte for byte, whatever padding the directories before it took.
TEST(JpegMarkersOf, OddLengthValuesComeThroughByteForByte) {
    for (const bool big_endian : {false, true}) {
        SCOPED_TRACE(big_endian ? "MM" : "II");
        const std::vector<TiffEntry> first = {text_entry(305, "Edit 1"), text_entry(33432, "(c) Jane Doe"),
                                              {40092, 1, 5, std::string("a\0b\0c", 5)}};
        const std::vector<TiffEntry> exif = {text_entry(42032, "Jane D"), {37510, 7, 9, std::string("ASCII\0\0\0y", 9)},
                                             text_entry(42033, "12345"), text_entry(42036, "Lens 24-70 f/2.8")};
        CapturedMetadata head;
        head.tiff_exif = camera_tiff(big_endian, 1, exif, first);
        const CapturedMetadata markers = jpeg_markers_of(head);
        const std::string* segment = exif_segment(markers);
        ASSERT_NE(segment, nullptr);
        const std::string_view tiff = std::string_view(*segment).substr(kExifHeader.size());
        const std::optional<TiffHeader> header = read_tiff_header(tiff);
        ASSERT_TRUE(header.has_value());
        uint64_t budget = tiff.size();
        const auto all = [](uint16_t) { return true; };
        const auto read = [&](uint32_t at) {
            return read_tiff_directory(tiff, header->numbers, at, all, FaultyEntry::refuses_directory, budget);
        };
        const auto value_of = [](const std::vector<TiffField>& fields, uint16_t tag) -> std::optional<std::string> {
            for (const TiffField& f : fields)
                if (f.tag == tag) return f.value;
            return std::nullopt;
        };
        const std::optional<std::vector<TiffField>> first_read = read(header->first_directory);
        ASSERT_TRUE(first_read.has_value());
        for (const TiffEntry& e : first) EXPECT_EQ(value_of(*first_read, e.tag), e.value) << e.tag;
        EXPECT_EQ(value_of(*first_read, 315), std::string("Ann Example", 12)) << "one of even length among them";
        const std::optional<std::string> pointer = value_of(*first_read, 34665);
        ASSERT_TRUE(pointer.has_value());
        const std::optional<std::vector<TiffField>> exif_read = read(header->numbers.read(*pointer, 0, 4));
        ASSERT_TRUE(exif_read.has_value());
        for (const TiffEntry& e : exif) EXPECT_EQ(value_of(*exif_read, e.tag), e.value) << e.tag;
    }
}

// Cut short at every length and changed at every byte: every segment given
// is one a JPEG holds, the EXIF segment made anew is one the EXIF reader
// walks whole (the XMP and IPTC go as they came), and nothing is read past
// the structure (the sanitizers watch).
TEST(JpegMarkersOf, HostileStructuresGiveSoundSegmentsOrNone) {
    const std::string whole = camera_tiff(true, 6);
    const auto sound = [](const std::string& tiff, const std::string& what) {
        CapturedMetadata head;
        head.tiff_exif = tiff;
        const CapturedMetadata markers = jpeg_markers_of(head);
        for (const auto& [code, payload] : markers.jpeg_markers) EXPECT_LE(payload.size(), 65533u) << what;
        if (const std::string* exif = exif_segment(markers)) {
            PictureMetadata lists;
            EXPECT_EQ(ParseExifApp1(lists, marker_segment(0xE1, *exif)), ExifParseResult::read) << what;
        }
    };
    for (size_t length = 0; length < whole.size(); ++length) sound(whole.substr(0, length), "cut at " + std::to_string(length));
    for (size_t at = 0; at < whole.size(); ++at) {
        for (const char value : {'\0', '\xff', '\x7f', '\x01'}) {
            std::string changed = whole;
            changed[at] = value;
            sound(changed, "changed at " + std::to_string(at));
        }
    }
}

}  // namespace
}  // namespace galvora::test
