// Image stamps and frames: placement, stretch, transparency, load errors,
// frame bands and canvases, and the order in which list items layer.
#include <gtest/gtest.h>

#include <cstring>

#include <map>

#include "effects/effect_calls.h"
#include "effects/effect_scale.h"
#include "effects/effect_test_support.h"
#include "effects/frame_draw.h"
#include "effects/image_stamp_draw.h"
#include "image/image_test_support.h"
#include "image/picture_io.h"
#include "image/resize_image.h"
#include "profile/effect_picture.h"

namespace galvora {
namespace {

using test::pattern;
using test::same_pixels;
using test::solid;

// Stamp and frame pictures come from memory by name instead of from files.
class StampPictures : public ::testing::Test {
protected:
    // Installs a reader that serves pictures from pictures_ by name; an unknown name throws the
    // same GalvoraError (1002, ReadImage) that the stamp and frame code must turn into a reported
    // error. Each read returns a copy, so drawing never changes the map's picture and a name can
    // be read again in the same test.
    void SetUp() override {
        set_effect_picture_reader([this](const std::string& name) {
            auto it = pictures_.find(name);
            if (it == pictures_.end()) throw GalvoraError(1002, "ReadImage", "IS_OpenFileSource");
            return it->second.copy();
        });
    }
    // The lambda captures this, so it is replaced with an empty function before the fixture and
    // its map are destroyed; no later test can then reach this map.
    void TearDown() override { set_effect_picture_reader({}); }

    // Tests fill this before drawing; the reader only looks pictures up, it never adds entries.
    std::map<std::string, PictureBuffer> pictures_;
};

// Compares only the first three bytes of the pixel, in the r, g, b order the tests use for solid
// colours.
bool pixel_is(const PictureBuffer& p, int32_t x, int32_t y, uint8_t r, uint8_t g, uint8_t b) {
    const uint8_t* px = p.pixel(x, y);
    return px[0] == r && px[1] == g && px[2] == b;
}

// The stamp is 50 by 20 on a 400 by 100 background with offsets 10 and 5. Positions 1 to 9 are a
// three-by-three grid read row by row. The offsets are added in every column and row, so right and
// bottom stamps are pushed outward. For example, position 3 has left 400 - 50 + 10 = 360, and
// position 8 has top 100 - 20 + 5 = 85.
TEST_F(StampPictures, StampLandsOnItsGridCellWithOffsets) {
    pictures_["logo"] = solid(50, 20, 250, 10, 10);
    CImageStamp stamp;
    stamp.Name("logo");
    stamp.deckkraft(100);
    stamp.OffsetX(10);
    stamp.OffsetY(5);
    const PictureBuffer background = solid(400, 100, 0, 0, 0);
    // Left and top of the changed area per position. Position 0 sits at the corner with no
    // offsets; the centre column is (400 - 50) / 2 + 10 = 185, and the middle row is (100 - 20) /
    // 2 + 5 = 45.
    const int32_t expect[10][2] = {{0, 0},   {10, 5},  {185, 5},  {360, 5},  {10, 45},
                                   {185, 45}, {360, 45}, {10, 85}, {185, 85}, {360, 85}};
    for (int32_t position = 0; position <= 9; ++position) {
        stamp.Position(position);
        PictureBuffer p = background.copy();
        EXPECT_TRUE(DrawImageStamp(p, &stamp).empty());
        const auto b = test::changed_area(background, p);
        EXPECT_EQ(b.left, expect[position][0]) << "position " << position;
        EXPECT_EQ(b.top, expect[position][1]) << "position " << position;
        // A stamp pushed past the edge is cut, not moved back. At 360 + 50 = 410 the right edge
        // stays 400, and at 85 + 20 = 105 the bottom stays 100.
        EXPECT_EQ(b.right, std::min(expect[position][0] + 50, 400)) << "cut at the right edge";
        EXPECT_EQ(b.bottom, std::min(expect[position][1] + 20, 100));
        EXPECT_TRUE(pixel_is(p, b.left, b.top, 250, 10, 10)) << "opacity 100 replaces the pixels";
    }
    // Any position outside 1 to 9 ignores the offsets as well.
    stamp.Position(42);
    PictureBuffer p = background.copy();
    DrawImageStamp(p, &stamp);
    EXPECT_EQ(test::changed_area(background, p).left, 0);

    // Centring rounds halves to the even neighbour: 2.5 -> 2, 3.5 -> 4.
    pictures_["narrow"] = solid(395, 20, 250, 10, 10);
    CImageStamp narrow;
    narrow.Name("narrow");
    narrow.deckkraft(100);
    narrow.Position(2);
    narrow.OffsetY(0);
    // The offset is added before rounding: (400 - 395) / 2 = 2.5 gives 2, while 2.5 + 1 = 3.5
    // gives 4.
    for (auto [offset, x] : {std::pair{0, 2}, std::pair{1, 4}}) {
        narrow.OffsetX(offset);
        PictureBuffer q = background.copy();
        DrawImageStamp(q, &narrow);
        EXPECT_EQ(test::changed_area(background, q).left, x) << "offset " << offset;
    }
}

// The logo is white, 10 by 10, with a black 4 by 4 square covering x and y from 3 to 6.
TEST_F(StampPictures, StretchOpacityAndTransparentColour) {
    PictureBuffer logo = solid(10, 10, 255, 255, 255);
    for (int32_t y = 3; y < 7; ++y)
        for (int32_t x = 3; x < 7; ++x) std::memset(logo.pixel(x, y), 0, 3);
    pictures_["logo"] = logo.copy();
    CImageStamp stamp;
    stamp.Name("logo");
    const PictureBuffer background = solid(60, 40, 100, 150, 200);

    // Stretched: position and offsets do not matter, the whole picture is covered.
    stamp.Strecken(1);
    stamp.deckkraft(100);
    stamp.Position(9);
    PictureBuffer p = background.copy();
    EXPECT_TRUE(DrawImageStamp(p, &stamp).empty());
    EXPECT_TRUE(pixel_is(p, 0, 0, 255, 255, 255));
    EXPECT_TRUE(pixel_is(p, 59, 39, 255, 255, 255));
    EXPECT_TRUE(pixel_is(p, 30, 20, 0, 0, 0));

    // White as transparent colour: only the black square is laid on.
    stamp.Strecken(0);
    stamp.Position(1);
    // The comma operator runs both setters; they place the stamp at the top-left corner with no
    // offsets.
    stamp.OffsetX(0), stamp.OffsetY(0);
    stamp.TransparenteFarbeNutzen(1);
    stamp.TransparenteFarbe(0xFFFFFF);
    stamp.TransparenzFarbtoleranz(0);
    p = background.copy();
    DrawImageStamp(p, &stamp);
    // Logo pixel (1, 1) is white, the transparent colour with tolerance 0, so the background's own
    // colour survives there.
    EXPECT_TRUE(pixel_is(p, 1, 1, 100, 150, 200));
    EXPECT_TRUE(pixel_is(p, 4, 4, 0, 0, 0));

    // -1 is not 1: plain overlay with the opacity, white included, at 50 %.
    stamp.TransparenteFarbeNutzen(-1);
    stamp.deckkraft(50);
    p = background.copy();
    DrawImageStamp(p, &stamp);
    EXPECT_NEAR(p.pixel(1, 1)[0], (100 + 255) / 2, 1);
    EXPECT_NEAR(p.pixel(4, 4)[2], 100, 1);
}

// A stamp whose name was never set has recorded no load error; the design
// reports that recorded number, 0, so the clone would be written without
// its stamp and counted as made. Every stamp without a picture reports 1000.
TEST_F(StampPictures, StampWithoutPictureReportsItsLoadError) {
    // apply_image_stamp reports through ErrorInfo and returns false instead of throwing, and the
    // picture is left untouched when no stamp picture exists.
    const PictureBuffer background = pattern(30, 30);
    CImageStamp never_named;
    PictureBuffer p = background.copy();
    ErrorInfo e;
    EXPECT_FALSE(apply_image_stamp(p, never_named, e));
    EXPECT_EQ(e.number, 1000);
    EXPECT_EQ(e.source, "CImageStamp:Name");
    EXPECT_EQ(e.description, "Missing Imagestamp-Name");
    EXPECT_TRUE(same_pixels(p, background));

    // Setting a name and then clearing it gives the same missing-name error, so an empty name
    // counts as no name even after an earlier valid one.
    pictures_["logo"] = solid(5, 5, 1, 2, 3);
    CImageStamp emptied;
    emptied.Name("logo");
    emptied.Name("");
    // Each case clears e first so fields left by the previous call cannot satisfy the checks.
    e.clear();
    EXPECT_FALSE(apply_image_stamp(p, emptied, e));
    EXPECT_EQ(e.description, "Missing Imagestamp-Name");

    CImageStamp missing;
    missing.Name("no such picture");
    e.clear();
    // The reader's exception for an unknown name comes back as this error (1002 from ReadImage)
    // rather than escaping the call.
    EXPECT_FALSE(apply_image_stamp(p, missing, e));
    EXPECT_EQ(e.number, 1002);
    EXPECT_EQ(e.source, "ReadImage");
    EXPECT_TRUE(same_pixels(p, background));
}

// No fixture here, so the stamp names are real file paths read from disk. One file is absent and
// the other holds bytes that do not form a valid picture.
TEST(ImageStampFiles, MissingOrDamagedStampFilesGiveTheReadError) {
    test::TempDir dir;
    test::write_bytes(dir.file("broken.png"), std::string("\x89PNG\r\n\x1a\nnot really", 18));
    const PictureBuffer background = pattern(20, 20);
    for (const std::string& name : {dir.file("absent.png"), dir.file("broken.png")}) {
        CImageStamp stamp;
        stamp.Name(name);
        PictureBuffer p = background.copy();
        ErrorInfo e;
        EXPECT_FALSE(apply_image_stamp(p, stamp, e)) << name;
        // Only the bounds are pinned: both failures give a number above 1000 and a description
        // starting with IS_, so the test does not depend on which read step failed.
        EXPECT_GT(e.number, 1000) << name;
        EXPECT_EQ(e.source, "ReadImage") << name;
        EXPECT_EQ(e.description.rfind("IS_", 0), 0u) << e.description;
        EXPECT_TRUE(same_pixels(p, background));
    }
    // A real file is read and laid on.
    int32_t used = 0;
    // Writes a 4 by 4 solid picture as a real file so that reading it back must succeed. The
    // stamp's colour is then expected at (10, 10) of the 20 by 20 background.
    WriteImage(dir.file("logo.png"), 10, solid(4, 4, 9, 99, 199), 100, 0, false, 0, used);
    CImageStamp stamp;
    stamp.Name(dir.file("logo.png"));
    stamp.deckkraft(100);
    PictureBuffer p = background.copy();
    ErrorInfo e;
    EXPECT_TRUE(apply_image_stamp(p, stamp, e)) << e.description;
    EXPECT_TRUE(pixel_is(p, 10, 10, 9, 99, 199));
}

// Sides form a bit mask that the expected bands bear out: 1 top, 2 right, 4 bottom, 8 left. The
// margins l, r, t and u move the bands inward. Each band starts where the previous one ended, so
// corners belong to only one band.
TEST(Frames, InnerBandsShareNoPixel) {
    struct Case {
        int32_t sides;
        int64_t l, r, t, u;
        std::vector<FrameBand> bands;
    };
    // The picture is 100 by 80 with width 10. With margins 3, 4, 5 and 6 the right band runs from
    // 100 - 4 - 10 = 86 to 96 and from 5 to 80 - 6 = 74. With only left and right set, both bands
    // take the full height because no top or bottom band claims the corners.
    const Case cases[] = {
        {15, 0, 0, 0, 0, {{0, 0, 100, 10}, {90, 10, 100, 80}, {0, 70, 90, 80}, {0, 10, 10, 70}}},
        {10, 0, 0, 0, 0, {{90, 0, 100, 80}, {0, 0, 10, 80}}},
        {10, 3, 4, 5, 6, {{86, 5, 96, 74}, {3, 5, 13, 74}}},
        {5, 3, 4, 5, 6, {{3, 5, 96, 15}, {3, 64, 96, 74}}},
        {0, 0, 0, 0, 0, {}},
    };
    for (const Case& c : cases) {
        FrameBand bands[4];
        const int n = inner_frame_bands(100, 80, c.sides, 10, c.l, c.r, c.t, c.u, bands);
        ASSERT_EQ(n, static_cast<int>(c.bands.size())) << "sides " << c.sides;
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(bands[i].left, c.bands[i].left) << c.sides << " band " << i;
            EXPECT_EQ(bands[i].top, c.bands[i].top) << c.sides << " band " << i;
            EXPECT_EQ(bands[i].right, c.bands[i].right) << c.sides << " band " << i;
            EXPECT_EQ(bands[i].bottom, c.bands[i].bottom) << c.sides << " band " << i;
        }
    }
    // Drawn at 50 % white on black every band pixel is blended exactly once.
    CBorder frame;
    PictureBuffer p = solid(100, 80, 0, 0, 0);
    EXPECT_TRUE(ApplyBorder(p, frame).empty());
    for (int32_t y = 0; y < 80; ++y)
        for (int32_t x = 0; x < 100; ++x) {
            const bool band = x < 10 || x >= 90 || y < 10 || y >= 70;
            ASSERT_EQ(p.pixel(x, y)[0], band ? 128 : 0) << x << "," << y;
        }
}

// Farbe 0x0000FF lands in the first (red) byte of the pixel. The ellipse frame colours everything
// outside an ellipse around the centre (50, 40). Point (50, 5) lies 35 above the centre, beyond
// the vertical radius of 30, while (50, 15) lies 25 above it, inside.
TEST(Frames, InnerEllipseCoversOutside) {
    CBorder frame;
    frame.InnenrahmenArt(1);
    frame.deckkraft(100);
    frame.Farbe(0x0000FF);
    frame.Position(1);  // the sides play no part, only 0 would stop it
    PictureBuffer p = solid(100, 80, 0, 0, 0);
    ApplyBorder(p, frame);
    EXPECT_TRUE(pixel_is(p, 0, 0, 255, 0, 0));
    EXPECT_TRUE(pixel_is(p, 50, 40, 0, 0, 0));
    EXPECT_TRUE(pixel_is(p, 50, 5, 255, 0, 0)) << "above the ellipse of radius 30";
    EXPECT_TRUE(pixel_is(p, 50, 15, 0, 0, 0));
    // At width 40 the frame draws nothing at all, leaving the picture exactly black.
    frame.Breite(40);  // cy = 40 is not greater than 40
    PictureBuffer q = solid(100, 80, 0, 0, 0);
    ApplyBorder(q, frame);
    EXPECT_TRUE(same_pixels(q, solid(100, 80, 0, 0, 0)));
}

// An outer frame adds its width on each chosen side and moves the original inward. With sides 5
// (top and bottom) the size becomes 100 by 80 + 10 + 10, and original row 0 lands on row 10.
TEST(Frames, OuterFrameGrowsThePicture) {
    const PictureBuffer original = pattern(100, 80);
    CBorder frame;
    frame.RahmenArt(1);
    frame.Position(5);  // top and bottom
    frame.Farbe(0x00FF00);
    PictureBuffer p = original.copy();
    EXPECT_TRUE(ApplyBorder(p, frame).empty());
    EXPECT_EQ(p.width(), 100);
    EXPECT_EQ(p.height(), 100);
    EXPECT_TRUE(pixel_is(p, 50, 5, 0, 255, 0));
    EXPECT_TRUE(pixel_is(p, 50, 95, 0, 255, 0));
    EXPECT_EQ(std::memcmp(p.pixel(0, 10), original.pixel(0, 0), 3), 0);

    // With all four sides the picture becomes 120 by 100 and the original covers (10, 10) to (109,
    // 89). FarbePassend replaces Farbe with the original's average colour.
    frame.Position(15);
    frame.FarbePassend(1);
    p = original.copy();
    ApplyBorder(p, frame);
    EXPECT_EQ(p.width(), 120);
    EXPECT_EQ(p.height(), 100);
    const int32_t mean = GetAverageColour(original);
    EXPECT_TRUE(pixel_is(p, 0, 0, colour_red(mean), colour_green(mean), colour_blue(mean)));
    EXPECT_TRUE(pixel_is(p, 119, 99, colour_red(mean), colour_green(mean), colour_blue(mean)));
    EXPECT_EQ(std::memcmp(p.pixel(10, 10), original.pixel(0, 0), 3), 0);
    EXPECT_EQ(std::memcmp(p.pixel(109, 89), original.pixel(99, 79), 3), 0);

    // A negative width frames nothing rather than cutting the picture.
    frame.Breite(-10);
    p = original.copy();
    ApplyBorder(p, frame);
    EXPECT_TRUE(same_pixels(p, original));
}

// Kind 2 fills the frame area from a picture; pRGB exposes the picture the frame loaded. Tiling
// starts at the output's origin, so any frame pixel (x, y) equals tile pixel (x % 30, y % 30)
// whichever side it lies on.
TEST_F(StampPictures, PictureFrameTiledAndStretched) {
    pictures_["tile"] = pattern(30, 30);
    const PictureBuffer original = solid(100, 80, 1, 2, 3);
    CBorder frame;
    frame.RahmenArt(2);
    frame.Bildname("tile");
    PictureBuffer p = original.copy();
    EXPECT_TRUE(ApplyBorder(p, frame).empty());
    ASSERT_EQ(p.width(), 120);
    ASSERT_EQ(p.height(), 100);
    const PictureBuffer& tile = frame.pRGB();
    for (auto [x, y] : {std::pair{0, 0}, std::pair{35, 5}, std::pair{95, 95}, std::pair{119, 99}, std::pair{5, 62}})
        EXPECT_EQ(std::memcmp(p.pixel(x, y), tile.pixel(x % 30, y % 30), 3), 0) << x << "," << y;
    EXPECT_TRUE(pixel_is(p, 10, 10, 1, 2, 3));
    EXPECT_TRUE(pixel_is(p, 109, 89, 1, 2, 3));

    // Bildverteilung 1 stretches the picture once over the whole 120 by 100 output, compared here
    // with ResizeImage using the same mode -2. The original is still laid on at (10, 10).
    frame.Bildverteilung(1);
    p = original.copy();
    EXPECT_TRUE(ApplyBorder(p, frame).empty());
    PictureBuffer stretched;
    ResizeImage(tile, 120, 100, stretched, -2);
    EXPECT_EQ(std::memcmp(p.pixel(119, 99), stretched.pixel(119, 99), 3), 0);
    EXPECT_EQ(std::memcmp(p.pixel(3, 50), stretched.pixel(3, 50), 3), 0);
    EXPECT_TRUE(pixel_is(p, 10, 10, 1, 2, 3));
}

// Each of these settings must succeed and leave every pixel alone: no sides chosen, an unknown
// kind (3 or -1), or a picture frame with no picture name. The last case is not an error, unlike a
// stamp without a name.
TEST_F(StampPictures, FramesThatDoNothing) {
    const PictureBuffer original = pattern(50, 40);
    struct Case {
        const char* name;
        int32_t kind, inner, sides, from_picture;
        bool named;
    };
    const Case cases[] = {
        {"inner, no sides", 0, 0, 0, 0, false},   {"ellipse, no sides", 0, 1, 0, 0, false},
        {"outer, no sides", 1, 0, 0, 0, false},   {"picture, no sides", 2, 0, 0, 0, true},
        {"kind 3", 3, 0, 15, 0, true},            {"kind -1", -1, 0, 15, 0, true},
        {"picture frame without picture", 2, 0, 15, 0, false},
    };
    pictures_["tile"] = solid(8, 8, 9, 9, 9);
    for (const Case& c : cases) {
        CBorder frame;
        frame.RahmenArt(c.kind);
        frame.InnenrahmenArt(c.inner);
        frame.Position(c.sides);
        if (c.named) frame.Bildname("tile");
        PictureBuffer p = original.copy();
        ErrorInfo e;
        EXPECT_TRUE(apply_border(p, frame, e)) << c.name;
        EXPECT_TRUE(same_pixels(p, original)) << c.name;
    }
    // The average colour switch means nothing to an inner frame.
    CBorder plain, passend;
    passend.FarbePassend(1);
    PictureBuffer a = original.copy(), b = original.copy();
    ApplyBorder(a, plain);
    ApplyBorder(b, passend);
    EXPECT_TRUE(same_pixels(a, b));
}

// The same ErrorInfo is reused across the calls because each call is asserted to succeed.
TEST_F(StampPictures, ListOrderDecidesTheLayers) {
    // A stamp in the top-left corner and a 10-pixel outer frame: stamped
    // first, the stamp moves inside with the picture; framed first, it lies
    // on the frame.
    pictures_["logo"] = solid(4, 4, 255, 0, 0);
    CImageStamp stamp;
    stamp.Name("logo");
    stamp.deckkraft(100);
    stamp.OffsetX(0), stamp.OffsetY(0);
    CBorder frame;
    frame.RahmenArt(1);
    frame.Farbe(0x00FF00);
    const PictureBuffer original = solid(40, 30, 0, 0, 0);
    ErrorInfo e;

    PictureBuffer stamped_first = original.copy();
    ASSERT_TRUE(apply_image_stamp(stamped_first, stamp, e));
    ASSERT_TRUE(apply_border(stamped_first, frame, e));
    // Stamped first, the 40 by 30 picture grows to 60 by 50. The red stamp moves with the original
    // to (10, 10), and the green frame covers the corner.
    EXPECT_TRUE(pixel_is(stamped_first, 0, 0, 0, 255, 0));
    EXPECT_TRUE(pixel_is(stamped_first, 10, 10, 255, 0, 0));

    PictureBuffer framed_first = original.copy();
    ASSERT_TRUE(apply_border(framed_first, frame, e));
    ASSERT_TRUE(apply_image_stamp(framed_first, stamp, e));
    // Framed first, the stamp lands on the grown picture's corner, which is frame. Point (10, 10)
    // is then the original's black.
    EXPECT_TRUE(pixel_is(framed_first, 0, 0, 255, 0, 0));
    EXPECT_TRUE(pixel_is(framed_first, 10, 10, 0, 0, 0));
}


// Only scales strictly between 0 and 1 change a measure. For example, 14 × 0.1125 = 1.575 gives 2,
// 28 × 0.1125 = 3.15 gives 3, -32 × 0.1125 = -3.6 gives -4, and 10 × 0.25 = 2.5 gives 3. A nonzero
// measure never reaches 0: 0.01 keeps 1 and -1. Scales of 1, 2, 0 or -0.5 return the measure
// unchanged.
TEST(EffectScale, MeasuresShrinkToTheNearestPixelButNotToNothing) {
    struct Case {
        int32_t pixels;
        double scale;
        int32_t expected;
    };
    const Case cases[] = {
        {14, 0.1125, 2},  {28, 0.1125, 3},  {-32, 0.1125, -4}, {-32, 0.3, -10}, {10, 0.25, 3},
        {1, 0.01, 1},     {-1, 0.01, -1},   {0, 0.5, 0},       {14, 1, 14},     {14, 2, 14},
        {14, 0, 14},      {14, -0.5, 14},
    };
    for (const Case& c : cases) EXPECT_EQ(scaled_measure(c.pixels, c.scale), c.expected) << c.pixels << " " << c.scale;
}

// A frame drawn smaller is the frame whose width and margins are the smaller
// ones: inner bands, an ellipse, an outer frame, which grows the picture by
// as much as border_output_size says; at scale 1 or more it is as it is.
TEST(Frames, DrawnSmallerTheyAreTheFramesOfTheSmallerMeasures) {
    const PictureBuffer original = pattern(60, 40);
    struct Case {
        const char* name;
        int32_t kind, inner;
    };
    for (const Case& c : {Case{"inner bands", 0, 0}, Case{"inner ellipse", 0, 1}, Case{"outer", 1, 0}}) {
        CBorder frame, smaller;
        for (CBorder* f : {&frame, &smaller}) {
            f->RahmenArt(c.kind);
            f->InnenrahmenArt(c.inner);
            f->Farbe(0xFFFFFF);
            f->deckkraft(100);
        }
        // At 0.25 these measures give exactly the smaller frame's 4, 1, 2, 3 and 5 by the rules
        // above, so the two frames must draw the same pixels.
        frame.Breite(16), frame.OffsetLinks(4), frame.OffsetRechts(8), frame.OffsetOben(12), frame.OffsetUnten(20);
        smaller.Breite(4), smaller.OffsetLinks(1), smaller.OffsetRechts(2), smaller.OffsetOben(3), smaller.OffsetUnten(5);
        PictureBuffer drawn = original.copy(), expected = original.copy();
        ErrorInfo e;
        ASSERT_TRUE(apply_border(drawn, frame, e, 0.25)) << c.name;
        ASSERT_TRUE(ApplyBorder(expected, smaller).empty()) << c.name;
        EXPECT_TRUE(same_pixels(drawn, expected)) << c.name;
        EXPECT_FALSE(same_pixels(drawn, original)) << c.name;
        int64_t width = original.width(), height = original.height();
        // border_output_size must predict the drawn size at the same scale: unchanged for inner
        // frames, grown for the outer one.
        border_output_size(frame, width, height, 0.25);
        EXPECT_EQ(width, drawn.width()) << c.name;
        EXPECT_EQ(height, drawn.height()) << c.name;
        // Scales of 1 and 2 must match drawing without a scale at all.
        for (double scale : {1.0, 2.0}) {
            PictureBuffer as_is = original.copy(), at_scale = original.copy();
            ApplyBorder(as_is, frame);
            ApplyBorder(at_scale, frame, scale);
            EXPECT_TRUE(same_pixels(as_is, at_scale)) << c.name << " at " << scale;
        }
    }
}

// A tiled frame picture drawn smaller lays smaller copies of the picture.
TEST_F(StampPictures, PictureFrameDrawnSmallerLaysSmallerTiles) {
    pictures_["tile"] = pattern(8, 8);
    const PictureBuffer original = solid(40, 20, 1, 2, 3);
    CBorder frame;
    frame.RahmenArt(2);
    frame.Breite(10);
    frame.Bildname("tile");
    PictureBuffer p = original.copy();
    ErrorInfo e;
    ASSERT_TRUE(apply_border(p, frame, e, 0.5));
    ASSERT_EQ(p.width(), 50);
    ASSERT_EQ(p.height(), 30);
    PictureBuffer tile;
    ResizeImage(frame.pRGB(), 4, 4, tile, -2);
    for (auto [x, y] : {std::pair{0, 0}, std::pair{3, 2}, std::pair{6, 1}, std::pair{49, 29}, std::pair{22, 27}})
        EXPECT_EQ(std::memcmp(p.pixel(x, y), tile.pixel(x % 4, y % 4), 3), 0) << x << "," << y;
    EXPECT_TRUE(pixel_is(p, 5, 5, 1, 2, 3));
    EXPECT_TRUE(pixel_is(p, 44, 24, 1, 2, 3));
}

// An image stamp drawn smaller is its picture made smaller, at the smaller
// offsets; a stretched one covers the picture as ever.
TEST_F(StampPictures, ImageStampDrawnSmallerShrinksItsPictureAndOffsets) {
    pictures_["logo"] = solid(40, 20, 250, 10, 10);
    CImageStamp stamp;
    stamp.Name("logo");
    stamp.deckkraft(100);
    stamp.OffsetX(10);
    stamp.OffsetY(6);
    const PictureBuffer background = solid(200, 100, 0, 0, 0);
    // Position, then the stamp's box: left, top, width, height (at the
    // bottom right the offsets push it past the edge, which cuts it).
    const int32_t expected[][5] = {{1, 5, 3, 20, 10}, {9, 185, 93, 15, 7}};
    for (const auto& x : expected) {
        stamp.Position(x[0]);
        PictureBuffer p = background.copy();
        ErrorInfo e;
        ASSERT_TRUE(apply_image_stamp(p, stamp, e, 0.5));
        const auto area = test::changed_area(background, p);
        EXPECT_EQ(area.left, x[1]) << "position " << x[0];
        EXPECT_EQ(area.top, x[2]) << "position " << x[0];
        EXPECT_EQ(area.right - area.left, x[3]) << "position " << x[0];
        EXPECT_EQ(area.bottom - area.top, x[4]) << "position " << x[0];
    }
    // The red stamp differs from the black background everywhere, so a stretched stamp must change
    // all 200 × 100 pixels even at a smaller scale.
    stamp.Strecken(1);
    PictureBuffer p = background.copy();
    ErrorInfo e;
    ASSERT_TRUE(apply_image_stamp(p, stamp, e, 0.5));
    EXPECT_EQ(test::changed_area(background, p).count, 200 * 100);
}

}  // namespace
}  // namespace galvora
