#include "platform/trash.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/descriptor.h"

namespace galvora {
namespace {

namespace fs = std::filesystem;

// A scratch folder with the user's data folder (and so the home trash) in
// it, for the test's life.
class Scratch {
public:
    Scratch() {
        std::string name = (fs::temp_directory_path() / "galvora-trash-XXXXXX").string();
        path_ = ::mkdtemp(name.data());
        const char* data = std::getenv("XDG_DATA_HOME");
        if (data != nullptr) before_ = data;
        ::setenv("XDG_DATA_HOME", (path_ / "data").c_str(), 1);
    }
    ~Scratch() {
        if (before_.empty()) {
            ::unsetenv("XDG_DATA_HOME");
        } else {
            ::setenv("XDG_DATA_HOME", before_.c_str(), 1);
        }
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }
    fs::path trash() const { return path_ / "data" / "Trash"; }

private:
    fs::path path_;
    std::string before_;
};

void write(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool trash_path(const fs::path& item, std::error_code& ec, TrashMove* moved = nullptr) {
    return move_to_trash(item, ec, moved);
}

// A name is taken in the trash only where it is free in files/ and in info/:
// a file in files/ without its info keeps its name and gets no info of
// another file's. A long name taken already gets a shorter one with its
// number, cut between characters, whose info still fits into a file name.
TEST(Trash, TakesANameFreeInBothFoldersAndShortensALongOne) {
    Scratch scratch;
    write(scratch.trash() / "files" / "photo.jpg", "a stray file without its info");
    fs::create_directories(scratch.trash() / "info");
    write(scratch.path() / "g" / "photo.jpg", "the photo");
    std::error_code ec;
    ASSERT_TRUE(trash_path(scratch.path() / "g" / "photo.jpg", ec)) << ec.message();
    EXPECT_EQ(read(scratch.trash() / "files" / "photo.jpg"), "a stray file without its info");
    EXPECT_FALSE(fs::exists(scratch.trash() / "info" / "photo.jpg.trashinfo"));
    EXPECT_EQ(read(scratch.trash() / "files" / "photo.jpg.2"), "the photo");
    EXPECT_NE(read(scratch.trash() / "info" / "photo.jpg.2.trashinfo")
                  .find("Path=" + fs::canonical(scratch.path()).string() + "/g/photo.jpg\n"),
              std::string::npos);

    // 245 bytes, the longest the trash takes, with a two-byte letter where
    // a number cuts it.
    std::string long_name(242, 'n');
    long_name += "\xC3\xBCx";  // üx
    ASSERT_EQ(long_name.size() + std::string(".trashinfo").size(), size_t{NAME_MAX});
    for (const std::string bytes : {"first", "second", "third"}) {
        write(scratch.path() / "g" / long_name, bytes);
        ASSERT_TRUE(trash_path(scratch.path() / "g" / long_name, ec)) << bytes << ": " << ec.message();
    }
    int found = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(scratch.trash() / "files")) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("nnnn", 0) != 0) continue;
        ++found;
        EXPECT_LE(name.size() + std::string(".trashinfo").size(), size_t{NAME_MAX}) << name;
        // Never inside the two bytes of the ü.
        const std::string kept = name.substr(0, name.rfind('.'));
        EXPECT_NE(static_cast<unsigned char>(kept.back()) & 0xC0, 0xC0) << name;
        const std::string info = read(scratch.trash() / "info" / (name + ".trashinfo"));
        EXPECT_NE(info.find("/g/nnnnnnnn"), std::string::npos) << name;
    }
    EXPECT_EQ(found, 3);
}

// The item goes from the folder held open: a folder on the way swapped for
// a link since sends nothing of the link's target to the trash, and the info
// names the place the folder held open is now.
TEST(Trash, MovesFromTheFolderHeldOpenAndNamesWhereItIs) {
    Scratch scratch;
    const fs::path root = fs::canonical(scratch.path());
    write(root / "g" / "Holiday" / "IMG_0001.jpg", "the gallery's");
    write(root / "docs" / "IMG_0001.jpg", "the user's document");
    const Descriptor folder(::open((root / "g" / "Holiday").c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    ASSERT_TRUE(folder.ok());
    fs::rename(root / "g" / "Holiday", root / "g" / "Holiday.moved");
    fs::create_directory_symlink(root / "docs", root / "g" / "Holiday");
    std::error_code ec;
    TrashMove moved;
    ASSERT_TRUE(move_to_trash(folder.get(), "IMG_0001.jpg", ec, &moved)) << ec.message();
    EXPECT_EQ(read(root / "docs" / "IMG_0001.jpg"), "the user's document");
    EXPECT_EQ(read(scratch.trash() / "files" / "IMG_0001.jpg"), "the gallery's");
    EXPECT_NE(read(scratch.trash() / "info" / "IMG_0001.jpg.trashinfo")
                  .find("Path=" + root.string() + "/g/Holiday.moved/IMG_0001.jpg\n"),
              std::string::npos);
    struct stat st {};
    ASSERT_EQ(::stat((scratch.trash() / "files" / "IMG_0001.jpg").c_str(), &st), 0);
    EXPECT_EQ(moved.inode, st.st_ino);
    EXPECT_EQ(moved.device, st.st_dev);
}

// A home trash that is a link, or a folder of another user's, is none of the
// user's: the item stays where it is, and the error says so.
TEST(Trash, TakesOnlyATrashOfTheUsersOwn) {
    Scratch scratch;
    const fs::path item = scratch.path() / "g" / "notes.txt";
    write(item, "notes");
    fs::create_directories(scratch.path() / "elsewhere");
    fs::create_directories(scratch.trash().parent_path());
    fs::create_directory_symlink(scratch.path() / "elsewhere", scratch.trash());
    std::error_code ec;
    TrashMove moved;
    EXPECT_FALSE(trash_path(item, ec, &moved));
    EXPECT_EQ(ec, TrashError::not_private) << ec.message();
    EXPECT_EQ(moved.trash, scratch.trash());
    EXPECT_EQ(read(item), "notes");
    EXPECT_TRUE(fs::is_empty(scratch.path() / "elsewhere"));

    if (::geteuid() != 0) GTEST_SKIP() << "a folder of another user's is made as root";
    fs::remove(scratch.trash());
    fs::create_directories(scratch.trash());
    ASSERT_EQ(::chown(scratch.trash().c_str(), 65534, 65534), 0);
    EXPECT_FALSE(trash_path(item, ec));
    EXPECT_EQ(ec, TrashError::not_private) << ec.message();
    EXPECT_EQ(read(item), "notes");
    EXPECT_TRUE(fs::is_empty(scratch.trash()));
}

}  // namespace
}  // namespace galvora
