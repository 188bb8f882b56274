// Two different galleries made one after another in one process, as the
// window program makes them when the user changes the base folder and the
// profile between two starts: nothing of the first run reaches the second.
// Each must be the gallery a process that makes only it leaves behind.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <map>

#include "generation/gallery_test_support.h"

namespace galvora::testing {
namespace {

struct Directory {
    std::string relative;
    std::string group;
    std::vector<std::string> pictures;
};

struct Gallery {
    fs::path base;
    fs::path out;
    int32_t level = 1;
    std::vector<Directory> directories;
    std::function<void()> profile;  // the settings its profile changes
};

// Every file below a folder with its bytes; the hidden records are left out.
std::map<std::string, std::string> files_of(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const std::string& entry : tree_of(root))
        if (fs::is_regular_file(root / entry)) files[entry] = read_file(root / entry);
    return files;
}

class TwoGalleries : public GalleryTest {
protected:
    void SetUp() override {
        GalleryTest::SetUp();
        // Made one after another, each picture in its turn: the children
        // below have none of this process's worker threads.
        setenv("GALVORA_SERIAL", "1", 1);
    }
    void TearDown() override {
        unsetenv("GALVORA_SERIAL");
        GalleryTest::TearDown();
    }

    void write_pictures(const Gallery& g) {
        int size = 6;
        for (const Directory& d : g.directories)
            for (const std::string& name : d.pictures) write_jpeg(g.base / d.relative / (name + ".jpg"), size += 2, 6);
    }

    // What the start routine does before it calls the run: the profile is
    // loaded, the order filled with the chosen directories.
    void order(const Gallery& g) {
        Profileinstellungen() = geladene_Profileinstellungen();
        set(kSetGenerateClones, "1");
        g.profile();
        LaufAuftrag& job = lauf_auftrag();
        job = LaufAuftrag{};
        job.basisverzeichnis = g.base.string();
        job.cloneverzeichnis = g.out.string();
        job.auswertelevel = g.level;
        for (const Directory& dir : g.directories) {
            Verzeichnissatz d;
            d.relativer_pfad = dir.relative;
            d.name = fs::path(dir.relative).filename().string();
            d.gruppe = dir.group;
            bilddateien_einlesen((g.base / dir.relative).string(), {{"*.JPG", 6}}, false, d.bildanzahl,
                                 d.bilddateien, d.bildbytes);
            job.bildbytes_gesamt += d.bildbytes;
            job.verzeichnisse.push_back(std::move(d));
        }
    }

    void make(const Gallery& g) {
        fs::create_directories(g.out);
        order(g);
        erzeugung_durchfuehren();
    }

    // The gallery as a process that makes nothing else leaves it: made by a
    // child of this process, which has made no gallery yet, and kept in
    // `kept` once the child has ended.
    void make_alone(const Gallery& g, const fs::path& kept) {
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            make(g);
            std::_Exit(port.boxes.empty() && laufergebnis().Schreibfehler == 0 ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the gallery made alone failed: " << status;
        fs::rename(g.out, kept);
    }
};

TEST_F(TwoGalleries, EachIsTheGalleryItsRunMakesAlone) {
    const Gallery first{tmp.path() / "fotos-a", tmp.path() / "galerie-a", 1,
                        {{"reise", "", {"p1", "p2", "p3"}}, {"feier", "", {"q1"}}},
                        [this] {
                            set(kSetGenerateIndex, "1");
                            set(kSetHtmlSplit, "1");
                            set(kSetThumbsPerLine, "2");
                            set(kSetLinesPerPage, "1");
                            set(kSetSplitDigits, "2");
                        }};
    const Gallery second{tmp.path() / "fotos-b", tmp.path() / "galerie-b", 2,
                         {{"2004/urlaub", "2004", {"a", "b"}}, {"2005/fest", "2005", {"c"}}},
                         [this] {
                             set(kSetHtmlExtension, "htm");
                             set(kSetThumbDirname, "kleine");
                             set(kSetGenerateFrame, "1");
                             set(kSetThumbQuality, "50");
                             set(kSetNavExtended, "1");
                         }};
    write_pictures(first);
    write_pictures(second);
    make_alone(first, tmp.path() / "alone-a");
    make_alone(second, tmp.path() / "alone-b");

    make(first);
    const Laufergebnis first_outcome = laufergebnis();
    make(second);
    const Laufergebnis second_outcome = laufergebnis();

    EXPECT_TRUE(port.boxes.empty()) << box_texts()[0];
    // Two thumbnail pages of "reise", one of "feier", the index, four picture pages.
    EXPECT_EQ(first_outcome.Seitenzaehler, 2 + 1 + 1 + 4);
    EXPECT_EQ(second_outcome.BilderGesamt, 3);
    const auto first_files = files_of(first.out);
    const auto second_files = files_of(second.out);
    EXPECT_TRUE(first_files.count("html/reise-01.html"));
    EXPECT_TRUE(second_files.count("kleine/2005/fest/c.jpg"));
    EXPECT_EQ(first_files, files_of(tmp.path() / "alone-a"));
    EXPECT_EQ(second_files, files_of(tmp.path() / "alone-b"));
}

}  // namespace
}  // namespace galvora::testing
