// A decoration folder the user chose outside the decoration pools goes into
// their own pool under its own name: its regular, not hidden pictures, never
// a file behind a link, another kind of file or a sub-folder. The same folder
// again takes the same copy; a pool folder of that name holding anything
// else stays as it is and the copy gets a number. A folder without pictures,
// or with more pictures than a decoration set holds, copies nothing. What a
// run copies from is a folder inside a pool.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/read_gate.h"
#include "image/picture_io.h"
#include "image/picture_type.h"
#include "profile/decoration_pool.h"
#include "profile_test_env.h"

namespace galvora::testing {
namespace {

namespace fs = std::filesystem;

class DecorationPool : public ProfileSandbox {
protected:
    static void write_picture(const fs::path& path, int32_t width) {
        fs::create_directories(path.parent_path());
        auto picture = PictureBuffer::allocate(width, 3);
        int32_t used = 0;
        WriteImage(path.string(), picture_type::png, picture, 75, 0, false, 0, used);
    }
    static void write_text(const fs::path& path, const std::string& text) {
        fs::create_directories(path.parent_path());
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs(text.c_str(), f);
        std::fclose(f);
    }
    static std::vector<std::string> listing(const fs::path& folder) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // A set of the user's: two pictures, and what is no part of a copy.
    fs::path users_set() {
        const fs::path set = root / "home" / "mydeco";
        write_picture(set / "links.png", 4);
        write_picture(set / "rechts.png", 5);
        write_picture(set / ".hidden.png", 6);
        write_text(set / "notes.txt", "no picture");
        write_picture(set / "sub" / "inner.png", 7);
        write_picture(root / "private" / "secret.png", 8);
        fs::create_symlink(root / "private" / "secret.png", set / "link.png");
        return set;
    }
};

TEST_F(DecorationPool, TheUsersFolderIsCopiedUnderItsOwnNameOnceAndBesideAnotherOfThatName) {
    const fs::path set = users_set();
    const fs::path pool = eigener_dekopool();
    long error = -1;
    const std::string copy = dekoordner_in_den_dekopool(set.string(), error);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(copy, (pool / "mydeco").string());
    EXPECT_EQ(listing(pool), (std::vector<std::string>{"mydeco"}));
    EXPECT_EQ(listing(copy), (std::vector<std::string>{"links.png", "rechts.png"}));
    EXPECT_EQ(file_bytes(fs::path(copy) / "rechts.png"), file_bytes(set / "rechts.png"));
    fs::path resolved;
    EXPECT_TRUE(dekoquelle_im_pool(copy, resolved));
    EXPECT_FALSE(dekoquelle_im_pool(set.string(), resolved));

    // The same folder again: the same copy.
    EXPECT_EQ(dekoordner_in_den_dekopool(set.string(), error), copy);
    EXPECT_EQ(listing(pool), (std::vector<std::string>{"mydeco"}));

    // Changed, it gets a copy of its own; the first copy stays as it was.
    write_picture(set / "home.png", 9);
    EXPECT_EQ(dekoordner_in_den_dekopool(set.string(), error), (pool / "mydeco-2").string());
    EXPECT_EQ(listing(copy), (std::vector<std::string>{"links.png", "rechts.png"}));
    EXPECT_EQ(listing(pool / "mydeco-2"), (std::vector<std::string>{"home.png", "links.png", "rechts.png"}));

    // A pool folder of that name of the user's own is never written into.
    const fs::path own = root / "home" / "eigen";
    write_picture(own / "a.png", 3);
    write_text(pool / "eigen" / "readme.txt", "mine");
    EXPECT_EQ(dekoordner_in_den_dekopool(own.string(), error), (pool / "eigen-2").string());
    EXPECT_EQ(listing(pool / "eigen"), (std::vector<std::string>{"readme.txt"}));
    // No half-made copy is left behind.
    EXPECT_EQ(listing(pool), (std::vector<std::string>{"eigen", "eigen-2", "mydeco", "mydeco-2"}));
}

// A picture redrawn under its old name makes the folder another set: the
// copy compares what the pictures hold, not only their names, so a run never
// shows the old drawing.
TEST_F(DecorationPool, APictureRedrawnUnderItsNameGetsTheFolderACopyOfItsOwn) {
    const fs::path set = users_set();
    const fs::path pool = eigener_dekopool();
    long error = -1;
    const std::string first = dekoordner_in_den_dekopool(set.string(), error);
    ASSERT_EQ(first, (pool / "mydeco").string());
    const std::string old_drawing = file_bytes(set / "rechts.png");

    write_picture(set / "rechts.png", 11);
    ASSERT_NE(file_bytes(set / "rechts.png"), old_drawing);
    const std::string second = dekoordner_in_den_dekopool(set.string(), error);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(second, (pool / "mydeco-2").string());
    EXPECT_EQ(file_bytes(fs::path(second) / "rechts.png"), file_bytes(set / "rechts.png"));
    EXPECT_EQ(file_bytes(fs::path(first) / "rechts.png"), old_drawing);
    // Asked again, the new drawing's copy serves.
    EXPECT_EQ(dekoordner_in_den_dekopool(set.string(), error), second);
}

// What the user keeps private stays private in the pool: a copy keeps the
// permissions of its picture and folder, never wider; a copy of the same
// bytes that others may read does not serve a private picture.
TEST_F(DecorationPool, ACopyKeepsThePermissionsOfItsSourceNeverWider) {
    const auto mode = [](const fs::path& path) {
        struct stat st {};
        EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
        return st.st_mode & 07777;
    };
    const fs::path pool = eigener_dekopool();
    const fs::path set = root / "home" / "privat";
    write_picture(set / "geheim.png", 4);
    write_picture(set / "offen.png", 5);
    ::chmod((set / "geheim.png").c_str(), 0600);
    ::chmod((set / "offen.png").c_str(), 0644);
    ::chmod(set.c_str(), 0700);
    long error = -1;
    const fs::path copy = dekoordner_in_den_dekopool(set.string(), error);
    ASSERT_EQ(copy, pool / "privat");
    EXPECT_EQ(mode(copy), 0700u);
    EXPECT_EQ(mode(copy / "geheim.png"), 0600u);
    EXPECT_EQ(mode(copy / "offen.png"), 0644u);

    // A stamp picture: its copy as private as the picture, and an earlier
    // copy of the same bytes that others may read is left as it is.
    const fs::path logo = root / "home" / "logo.png";
    write_picture(logo, 6);
    fs::create_directories(pool);
    fs::copy_file(logo, pool / "logo.png");
    ::chmod((pool / "logo.png").c_str(), 0644);
    ::chmod(logo.c_str(), 0600);
    const fs::path stamp = effektbild_in_den_dekopool(logo.string(), error);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(stamp, pool / "logo-2.png");
    EXPECT_EQ(mode(stamp), 0600u);
    EXPECT_EQ(file_bytes(stamp), file_bytes(logo));
    EXPECT_EQ(mode(pool / "logo.png"), 0644u);
    // Readable by others again, the picture is served by the copy others may read.
    ::chmod(logo.c_str(), 0644);
    EXPECT_EQ(effektbild_in_den_dekopool(logo.string(), error), (pool / "logo.png").string());
}

TEST_F(DecorationPool, AFolderWithoutPicturesOrWithTooManyCopiesNothing) {
    const fs::path pool = eigener_dekopool();
    const fs::path texts = root / "home" / "texts";
    write_text(texts / "a.css", "body{}");
    long error = -1;
    EXPECT_EQ(dekoordner_in_den_dekopool(texts.string(), error), "");
    EXPECT_EQ(error, 0);

    const fs::path many = root / "home" / "many";
    write_picture(many / "first.png", 2);
    for (size_t i = 0; i < kMostPoolFolderPictures; ++i)
        fs::copy_file(many / "first.png", many / ("p" + std::to_string(i) + ".png"));
    EXPECT_EQ(dekoordner_in_den_dekopool(many.string(), error), "");
    EXPECT_EQ(error, kPoolFolderTooLarge);

    // As the messages name a file that is not there.
    EXPECT_EQ(dekoordner_in_den_dekopool((root / "home" / "missing").string(), error), "");
    EXPECT_EQ(error, 53);
    EXPECT_FALSE(fs::exists(pool) && !fs::is_empty(pool));
}

}  // namespace
}  // namespace galvora::testing
