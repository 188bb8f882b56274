// The orientation of every kind of picture that carries one, as the head's
// measurement gives it (a TIFF's tag, a PNG's eXIf, a PSD's EXIF resource, a
// JPEG's EXIF or else XMP), the XMP property in its spellings and hostile
// forms, and TIFF pages read as stored and stood upright.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "image/captured_metadata.h"
#include "image/image_test_support.h"
#include "image/orientation.h"
#include "image/picture_io.h"
#include "image/picture_type.h"
#include "image/tagged_pictures.h"

namespace galvora::test {
namespace {

const std::string kXmpHead = std::string("http://ns.adobe.com/xap/1.0/\0", 29);

std::string xmp_packet(const std::string& description) {
    return "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>" +
           description + "</rdf:RDF></x:xmpmeta>";
}

TEST(Orientation, XmpPropertyInItsSpellings) {
    struct Case {
        const char* what;
        std::string xmp;
        int32_t orientation;  // 0: none
    };
    const Case cases[] = {
        {"attribute", xmp_packet("<rdf:Description xmlns:tiff='http://ns.adobe.com/tiff/1.0/' tiff:Orientation='6'/>"),
         6},
        {"element, spaces", xmp_packet("<rdf:Description xmlns:tiff=\"http://ns.adobe.com/tiff/1.0/\">"
                                       "<tiff:Orientation> 8 </tiff:Orientation></rdf:Description>"),
         8},
        {"another prefix",
         xmp_packet("<rdf:Description xmlns:t = 'http://ns.adobe.com/tiff/1.0/' t:Orientation = \"3\"/>"), 3},
        {"prefix of another namespace",
         xmp_packet("<rdf:Description xmlns:tiff='http://example.com/' tiff:Orientation='6'/>"), 0},
        {"a longer name", xmp_packet("<rdf:Description xmlns:tiff='http://ns.adobe.com/tiff/1.0/' "
                                     "tiff:OrientationX='6' xtiff:Orientation='5'/>"),
         0},
        {"two digits",
         xmp_packet("<rdf:Description xmlns:tiff='http://ns.adobe.com/tiff/1.0/' tiff:Orientation='16'/>"), 0},
        {"nine", xmp_packet("<rdf:Description xmlns:tiff='http://ns.adobe.com/tiff/1.0/' tiff:Orientation='9'/>"), 0},
        {"quotes that differ",
         xmp_packet("<rdf:Description xmlns:tiff='http://ns.adobe.com/tiff/1.0/' tiff:Orientation='6\"/>"), 0},
        {"cut after the digit", "xmlns:tiff='http://ns.adobe.com/tiff/1.0/' <tiff:Orientation>6", 0},
        {"cut after the name", "xmlns:tiff='http://ns.adobe.com/tiff/1.0/' tiff:Orientation", 0},
        {"namespace at the very start", "http://ns.adobe.com/tiff/1.0/' tiff:Orientation='6'", 0},
        {"nothing", "", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(xmp_orientation(c.xmp), c.orientation) << c.what;
        // Every piece of it cut short is read within its bytes (the sanitizers watch).
        for (size_t n = 0; n < c.xmp.size(); ++n) xmp_orientation(std::string_view(c.xmp).substr(0, n));
    }
}

CapturedMetadata jpeg_markers(int32_t exif, int32_t xmp) {
    CapturedMetadata m;
    m.jpeg_markers.emplace_back(0xE0, "JFIF");
    if (exif >= 0)
        m.jpeg_markers.emplace_back(0xE1, std::string("Exif\0\0", 6) + camera_exif(static_cast<uint16_t>(exif)));
    if (xmp > 0)
        m.jpeg_markers.emplace_back(0xE1, kXmpHead + xmp_packet("<rdf:Description xmlns:tiff='http://ns.adobe.com/"
                                                                "tiff/1.0/' tiff:Orientation='" +
                                                                std::to_string(xmp) + "'/>"));
    return m;
}

TEST(Orientation, JpegTakesItsXmpWhereItsExifHasNone) {
    struct Case {
        const char* what;
        int32_t exif;  // -1: no EXIF segment, 0: one without the tag
        int32_t xmp;   // 0: none
        int32_t value;
        bool xmp_only;
    };
    const Case cases[] = {
        {"EXIF alone", 6, 0, 6, false},          {"EXIF wins over XMP", 3, 6, 3, false},
        {"EXIF upright wins", 1, 6, 1, false},   {"no EXIF segment", -1, 6, 6, true},
        {"EXIF without the tag", 0, 8, 8, true}, {"EXIF value out of range", 9, 5, 5, true},
        {"XMP upright", -1, 1, 1, false},        {"neither", -1, 0, 1, false},
    };
    for (const Case& c : cases) {
        const JpegOrientation o = jpeg_orientation(jpeg_markers(c.exif, c.xmp));
        EXPECT_EQ(o.value, c.value) << c.what;
        EXPECT_EQ(o.xmp_only, c.xmp_only) << c.what;
    }
}

// The TIFF structure of a camera's smallest EXIF: one directory of one
// entry, the orientation, and no pointer to a next directory, so that the
// entry ends where the block does. Cut by one byte, the entry is not whole.
TEST(Orientation, AnEntryEndingAtTheEndOfItsBlockCounts) {
    const auto smallest_exif = [](bool big_endian, uint16_t value) {
        const auto two = [&](uint16_t n) {
            return big_endian ? std::string{static_cast<char>(n >> 8), static_cast<char>(n & 0xff)}
                              : std::string{static_cast<char>(n & 0xff), static_cast<char>(n >> 8)};
        };
        const auto four = [&](uint32_t n) {
            return big_endian ? two(static_cast<uint16_t>(n >> 16)) + two(static_cast<uint16_t>(n))
                              : two(static_cast<uint16_t>(n)) + two(static_cast<uint16_t>(n >> 16));
        };
        return std::string(big_endian ? "MM" : "II") + two(42) + four(8) + two(1) + two(274) + two(3) + four(1) +
               two(value) + two(0);
    };
    for (const bool big_endian : {false, true}) {
        const std::string tiff = smallest_exif(big_endian, 6);
        ASSERT_EQ(tiff.size(), 22u);
        EXPECT_EQ(tiff_structure_orientation(tiff), 6) << (big_endian ? "MM" : "II");
        EXPECT_EQ(tiff_structure_orientation(tiff.substr(0, tiff.size() - 1)), 0) << (big_endian ? "MM" : "II");
    }
}

// A picture whose first pixel row differs from its last and its first
// column from its last: any turn or mirror shows.
PictureBuffer stored_picture() { return pattern(5, 3); }

PictureBuffer upright(const PictureBuffer& stored, int32_t orientation) {
    PictureBuffer p = PictureBuffer::allocate(stored.width(), stored.height());
    std::memcpy(p.data(), stored.data(), stored.size_bytes());
    orient_upright(p, orientation);
    return p;
}

TEST(Orientation, EveryKindTellsItsOrientationWithItsHead) {
    TempDir dir;
    const PictureBuffer stored = stored_picture();
    for (uint16_t n = 1; n <= 8; ++n) {
        SCOPED_TRACE("orientation " + std::to_string(n));
        // A TIFF in either byte order, a PSD with its EXIF resource, a PNG
        // with an eXIf chunk written after the program's own.
        struct File {
            const char* name;
            int32_t type;
            std::string bytes;
            bool copy_shows_turned;
        };
        const std::string png = dir.file("plain.png");
        int32_t used = 0;
        WriteImage(png, picture_type::png, stored, 90, 0, false, 1, used);
        std::string png_bytes = read_bytes(png);
        const std::string exif = camera_exif(n, false);
        std::string chunk;
        ByteOrder{true}.put(chunk, static_cast<uint32_t>(exif.size()), 4);
        chunk += "eXIf" + exif;
        const uint32_t crc = [&] {
            uint32_t c = 0xFFFFFFFFu;
            for (size_t i = 4; i < chunk.size(); ++i) {
                c ^= static_cast<uint8_t>(chunk[i]);
                for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            return c ^ 0xFFFFFFFFu;
        }();
        ByteOrder{true}.put(chunk, crc, 4);
        png_bytes.insert(png_bytes.find("IDAT") - 4, chunk);
        const File files[] = {
            {"tiff-ii.tif", picture_type::tiff, tiff_file(stored, n), true},
            {"tiff-mm.tif", picture_type::tiff, tiff_file(stored, n, {}, true, 2), true},
            {"exif.psd", picture_type::psd, psd_file(stored, {{1058, "exif", camera_exif(n)}}), true},
            {"exif.png", picture_type::png, png_bytes, n == 1},
        };
        for (const File& f : files) {
            const std::string path = dir.file(f.name);
            write_bytes(path, f.bytes);
            int32_t w = 0, h = 0;
            StoredOrientation o;
            GetImageDims(path, f.type, w, h, nullptr, nullptr, nullptr, nullptr, &o);
            EXPECT_EQ(o.value, n) << f.name;
            EXPECT_EQ(o.copy_shows_turned, f.copy_shows_turned) << f.name;
            EXPECT_EQ(w, 5) << f.name;  // the size as stored
            EXPECT_EQ(h, 3) << f.name;
            // A reduced read gives every kind as stored, for its caller to turn.
            PictureBuffer read;
            ReadImageReduced(path, f.type, read, w, h, 5, 3);
            EXPECT_TRUE(same_pixels(read, stored)) << f.name;
        }
        // The whole read stands a TIFF upright (a stamp picture, say).
        PictureBuffer read;
        int32_t w = 0, h = 0;
        ReadImage(dir.file("tiff-mm.tif"), picture_type::tiff, read, w, h);
        EXPECT_TRUE(same_pixels(read, upright(stored, n)));
    }
}

TEST(Orientation, KindsWithoutOneStandAsStored) {
    TempDir dir;
    // A PSD without an EXIF resource or with a broken resource list, a TIFF
    // with an orientation of 9.
    std::string broken = psd_file(stored_picture(), {{1058, "", camera_exif(6)}});
    broken[34 + 4 + 2 + 2] = '\x7f';  // the EXIF resource's length runs past its section
    const std::pair<int32_t, std::string> files[] = {
        {picture_type::psd, psd_file(stored_picture(), {{1005, "", std::string(16, '\0')}})},
        {picture_type::psd, broken},
        {picture_type::tiff, tiff_file(stored_picture(), 9)},
    };
    for (const auto& [type, bytes] : files) {
        const std::string path = dir.file("p");
        write_bytes(path, bytes);
        int32_t w = 0, h = 0;
        StoredOrientation o;
        GetImageDims(path, type, w, h, nullptr, nullptr, nullptr, nullptr, &o);
        EXPECT_EQ(o.value, 1);
        EXPECT_TRUE(o.copy_shows_turned);
    }
}

TEST(Orientation, XmpOnlyJpegIsNotCopiedTurned) {
    TempDir dir;
    const std::string path = dir.file("x.jpg");
    int32_t used = 0;
    WriteImage(path, picture_type::jpeg, stored_picture(), 90, 0, false, 1, used);
    std::string jpeg = read_bytes(path);
    const std::string payload =
        kXmpHead + xmp_packet("<rdf:Description xmlns:tiff='http://ns.adobe.com/tiff/1.0/'><tiff:Orientation>6"
                              "</tiff:Orientation></rdf:Description>");
    const size_t length = payload.size() + 2;
    jpeg.insert(2, std::string{'\xff', '\xe1', static_cast<char>(length >> 8), static_cast<char>(length)} + payload);
    write_bytes(path, jpeg);
    int32_t w = 0, h = 0;
    StoredOrientation o;
    GetImageDims(path, picture_type::jpeg, w, h, nullptr, nullptr, nullptr, nullptr, &o);
    EXPECT_EQ(o.value, 6);
    EXPECT_FALSE(o.copy_shows_turned);
    EXPECT_TRUE(reading_changes_look(path, picture_type::jpeg));
}

}  // namespace
}  // namespace galvora::test
