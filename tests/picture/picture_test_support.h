/*
 * Shared fixture for the picture-object tests, plus a fake picture box whose public fields show
 * what the code under test drew. SetUp must run first: it makes the folders and points the ZNImage
 * at them and at the effect list. A test then writes an original and dates it, and calls record()
 * to attach a fresh file record to the image. Afterwards it runs DoIt and reads back the record's
 * fields or the files at clone_path and thumb_path.
 */
#pragma once
// Set-up of the picture-object tests: a temporary gallery (originals, clones,
// thumbnails folders), originals written in the test, a fresh script engine,
// and a fake picture box.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/file_helpers.h"
#include "foundation/ole_date.h"
#include "image/image_file_record.h"
#include "image/image_test_support.h"
#include "image/picture_io.h"
#include "image/picture_type.h"
#include "picture/picture_box_port.h"
#include "picture/zn_image.h"
#include "profile/clone_effect_list.h"
#include "script/compiler.h"
#include "script/engine.h"
#include "script/script_test_support.h"

namespace galvora::test {

// A picture box that records what is drawn into it.
class FakePictureBox : public PictureBoxPort {
public:
    FakePictureBox(float width, float height) : width_(width), height_(height) {}
    float scale_width() const override { return width_; }
    float scale_height() const override { return height_; }
    void clear() override { ++clears; }
    // Keeps the target rectangle and the source buffer's size for the test to check, and returns
    // draw_succeeds so a test can make the preview fail.
    bool draw_rgb(const PictureBuffer& picture, int32_t x, int32_t y, int32_t w, int32_t h) override {
        drawn_x = x, drawn_y = y, drawn_w = w, drawn_h = h;
        drawn_buffer_w = picture.width(), drawn_buffer_h = picture.height();
        return draw_succeeds;
    }
    // Fills every pixel of the target, whatever its size, with the fixed colour 200, 100, 50, so a
    // grabbed clone has a known content.
    void copy_content(PictureBuffer& target) const override {
        for (int32_t y = 0; y < target.height(); ++y)
            for (int32_t x = 0; x < target.width(); ++x) {
                uint8_t* p = target.pixel(x, y);
                p[0] = 200, p[1] = 100, p[2] = 50;
            }
    }

    bool draw_succeeds = true;
    int clears = 0;
    // The start value -1 shows that nothing has been drawn yet.
    int32_t drawn_x = -1, drawn_y = -1, drawn_w = -1, drawn_h = -1;
    int32_t drawn_buffer_w = -1, drawn_buffer_h = -1;

private:
    float width_;
    float height_;
};

class PictureTest : public ::testing::Test {
public:
    void SetUp() override {
        galvora::testing::deutsch_waehlen();
        script_objekt_anlegen();
        originals = dir.path() / "pics";
        clones = dir.path() / "out";
        thumbs = dir.path() / "out" / "thumbs";
        std::filesystem::create_directories(originals);
        // Creating thumbs also creates clones, because thumbs lies inside clones.
        std::filesystem::create_directories(thumbs);
        image.OriginalPfad(originals.string());
        image.ClonePfad(clones.string());
        image.ThumbPfad(thumbs.string());
        // The image holds a pointer to effects; image is declared after effects, so it is
        // destroyed first and never outlives the list.
        image.CloneEffekte(&effects);
    }

    // Writes an original of the given type into the originals folder.
    std::string write_original(const std::string& file, const PictureBuffer& picture, int32_t type,
                               const CapturedMetadata* markers = nullptr) {
        const std::string path = (originals / file).string();
        int32_t used = 0;
        // Writes with quality 90; the value passed back through used is not read.
        WriteImage(path, type, picture, 90, 0, false, 1, used, markers);
        return path;
    }

    // A record for original name.ext, clone and thumbnail of the given types.
    std::shared_ptr<ZNImageFile> record(const std::string& name, const std::string& ext, int32_t type,
                                        const std::string& clone_ext = "jpg",
                                        int32_t clone_type = picture_type::jpeg,
                                        const std::string& thumb_ext = "png",
                                        int32_t thumb_type = picture_type::png) {
        auto r = std::make_shared<ZNImageFile>();
        r->ODateiname = name, r->ODateiart = ext, r->OBildtyp = type;
        r->CDateiart = clone_ext, r->CBildtyp = clone_type;
        // The thumbnail gets the name "t_" plus the original's name, so original "a" with the
        // default types gives t_a.png in the thumbs folder.
        r->TDateiname = "t_" + name, r->TDateiart = thumb_ext, r->TBildtyp = thumb_type;
        image.ImageFile(r);
        return r;
    }

    std::string clone_path(const ZNImageFile& r) const { return (clones / (r.CDateiname + "." + r.CDateiart)).string(); }
    std::string thumb_path(const ZNImageFile& r) const { return (thumbs / (r.TDateiname + "." + r.TDateiart)).string(); }

    // ASSERT_TRUE in a helper stops only this helper; the calling test runs on after a failed date
    // change.
    static void set_date(const std::string& path, double date) { ASSERT_TRUE(dateizeit_setzen(path, date)); }
    // A whole-second date some time ago, so that "now" is always later.
    static double past(int seconds_more = 0) { return std::floor(ole_now() * 86400.0 - 3600 - seconds_more) / 86400.0; }

    static void compile(const std::string& name, const std::string& source) {
        // A non-zero result fails with the compiler's message; as in set_date, the calling test
        // keeps running.
        ASSERT_EQ(uebersetze(0, 0, name, source), 0) << fehlermeldung();
    }

    TempDir dir;
    std::filesystem::path originals, clones, thumbs;
    CCloneEffekte effects;
    ZNImage image;
};

}  // namespace galvora::test
