/*
 * Tests the start of a run. aufbereitung_starten takes the Startdialog through its checks: the
 * clone folder, the rename settings, the script modules and the image oracle. It then walks the
 * selection tree and fills the job that lauf_auftrag returns. A check that fails shows exactly one
 * message box through the test port and leaves the window idle. The fixture turns off HTML and
 * thumbnails and points the window at the test's base folder tagged "base". Further tests cover
 * the extension mask table, the clone directory, locking the window while a run goes, and the
 * spoken end of a run from laufende_ansage.
 */
#include "app/run_start.h"

#include <cerrno>

#include "app/app_test_support.h"
#include "app/main_window_view.h"
#include "app/selection_tree_build.h"
#include "generation/run_port.h"
#include "generation/run_state.h"
#include "generation/settings_access.h"
#include "profile/script_modules.h"

namespace galvora::testing {
namespace {

class RunStart : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // Nothing to make: only the preparation of the run is looked at here.
        set(kSetGenerateHtml, "0");
        set(kSetThumbnails, "0");
        window().basisverzeichnis = base.string();
        // This tag is what the append-basename setting adds to a clone path: "clones" with append
        // on becomes base + "/clones/base".
        window().basisverzeichnis_tag = "base";
    }
    Startdialog& window() { return startdialog(); }
    // Starts a run and expects it to stop with exactly this message.
    void expect_stop(const std::string& text) {
        // The boxes are cleared first, so the count of one covers only this start.
        port.boxes.clear();
        aufbereitung_starten(window());
        ASSERT_EQ(port.boxes.size(), 1u) << text;
        EXPECT_EQ(port.boxes[0].text, text);
        EXPECT_FALSE(window().RunInProgress);
    }
    void build(int level) {
        // Sets the global DirectoryLevel and builds the tree at that same level, so the run and
        // the tree agree on the level.
        DirectoryLevel = level;
        AuswahlBaumAufbauen(window(), level);
    }
};

TEST_F(RunStart, MaskTableTrimsAndDropsEmptyEntries) {
    struct Case {
        const char* filter;
        const char* jpg_ext;
        bool emf;
        std::vector<std::string> masks;
    };
    // The filter entries are split at commas, trimmed, and empty entries are dropped; the same
    // holds for the extensions. Each filter entry is paired with each extension, filter first. The
    // EMF switch adds an EMF and a WMF mask, e.g. "a*, b*" gives four masks. An empty filter gives
    // no masks at all.
    const Case cases[] = {
        {"*", "JPG", false, {"*.JPG"}},
        {"*", "JPG, JPEG", false, {"*.JPG", "*.JPEG"}},
        {" a* , ,b*", "JPG,,", false, {"a*.JPG", "b*.JPG"}},
        {"a*, b*", "", true, {"a*.EMF", "a*.WMF", "b*.EMF", "b*.WMF"}},
        {"", "JPG", false, {}},
    };
    for (const Case& c : cases) {
        set(kSetFilter, c.filter);
        set(kSetJpgExt, c.jpg_ext);
        set(kSetEmf, c.emf ? "1" : "0");
        std::vector<std::string> masks;
        for (const ExtensionEntry& e : DateiendungenErmitteln()) masks.push_back(e.mask);
        EXPECT_EQ(masks, c.masks) << c.filter << " / " << c.jpg_ext;
    }
}

TEST_F(RunStart, CloneDirectoryFollowsTheSettings) {
    struct Case {
        const char* generate;
        const char* path;
        const char* append;
        std::string expected;
    };
    const std::string b = base.string();
    // With clones off the directory is empty. A relative path is joined to the base, an absolute
    // one is kept, and append adds the tag. An empty path stays empty even with append.
    const Case cases[] = {
        {"0", "clones", "0", ""},
        {"1", "clones", "0", b + "/clones"},
        {"1", "clones", "1", b + "/clones/base"},
        {"1", "out/web", "0", b + "/out/web"},  // a relative path lies below the base directory
        {"1", "/srv/out", "0", "/srv/out"},
        {"1", "/srv/out", "1", "/srv/out/base"},
        {"1", "", "1", ""},
    };
    for (const Case& c : cases) {
        set(kSetGenerateClones, c.generate);
        set(kSetClonePath, c.path);
        set(kSetCloneAppendBasename, c.append);
        CloneverzeichnisEinstellen(window());
        EXPECT_EQ(window().cloneverzeichnis, c.expected) << c.path;
    }
}

TEST_F(RunStart, AFolderThatCannotBeMadeIsNamedInTheMessage) {
    write_jpeg(base / "1.jpg");
    build(0);
    set(kSetGenerateClones, "1");
    // A plain file at this spot makes every folder below it impossible to create.
    write_file(tmp.path() / "plain", "a file where a folder should be");
    const std::string blocked = (tmp.path() / "plain").string();
    window().cloneverzeichnis = blocked + "/clones/big";
    port.boxes.clear();
    aufbereitung_starten(window());
    ASSERT_EQ(port.boxes.size(), 1u);
    const std::string& text = port.boxes[0].text;
    // The message names the file that is in the way, not the full clone path asked for.
    EXPECT_NE(text.find("Clone-Verzeichnis\r\n" + blocked +
                        "\r\nkonnte nicht erzeugt werden: an seiner Stelle steht etwas, das kein Ordner ist"),
              std::string::npos)
        << text;
    EXPECT_FALSE(window().RunInProgress);
}

// A plain text comparison would let "base/" pass; the run compares the
// folders the two paths name, because clones written into the base folder
// would replace the originals of the same name.
TEST_F(RunStart, CloneFolderEqualToTheBaseIsRefusedWhateverItsSpelling) {
    write_jpeg(base / "1.jpg");
    build(0);
    set(kSetGenerateClones, "1");
    // The link is a fourth spelling that names the base folder itself.
    fs::create_directory_symlink(base, tmp.path() / "link");
    for (const std::string& spelling :
         {base.string() + "/", base.string() + "/sub/..", base.string() + "/.", (tmp.path() / "link").string()}) {
        window().cloneverzeichnis = spelling;
        expect_stop(msg("ErrClonesDirIsBase", {spelling}));
        // The run stops before its walk, so no directory records are made.
        EXPECT_TRUE(lauf_auftrag().verzeichnisse.empty());
    }
    window().cloneverzeichnis = "";
    // An empty clone directory has its own message, separate from the one for equal folders.
    expect_stop(msg("ErrClonesMissingDir"));
}

TEST_F(RunStart, RenameChecksStopInOrder) {
    write_jpeg(base / "1.jpg");
    build(0);
    set(kSetGenerateClones, "1");
    window().cloneverzeichnis = (tmp.path() / "out").string();
    set(kSetCloneRename, "1");
    struct Case {
        const char* mask;
        const char* find;
        const char* replace;
        const char* key;
    };
    // Each case gets past the checks before it, so the next one in order stops the run. An empty
    // mask stops it, then a mask without "#", then a mask with "/", then two find entries against
    // one replacement.
    const Case cases[] = {
        {"", "", "", "ErrRenameClonesMaskMissing"},
        {"fixed", "", "", "ErrRenameClonesNotUnique"},
        {"a/#", "", "", "ErrRenameClonesNameInvalid"},
        {"clone_#", "a,b", "c", "ErrRenameClonesFindReplaceCount"},
    };
    for (const Case& c : cases) {
        set(kSetCloneRenameMask, c.mask);
        set(kSetCloneRenameFind, c.find);
        set(kSetCloneRenameReplace, c.replace);
        expect_stop(msg(c.key));
    }
}

TEST_F(RunStart, WalkMakesRecordsOfTickedDirectoriesAndCountsTheOthers) {
    write_jpeg(base / "a" / "1.jpg");
    write_jpeg(base / "a" / "2.jpg");
    write_jpeg(base / "b" / "1.jpg");
    write_jpeg(base / "c" / "1.jpg");
    build(1);
    // Unticking b leaves a and c for the run.
    window().baum.click(*window().baum.find("Kb"));
    aufbereitung_starten(window());
    EXPECT_TRUE(port.boxes.empty()) << (port.boxes.empty() ? "" : port.boxes[0].text);
    const LaufAuftrag& job = lauf_auftrag();
    ASSERT_EQ(job.verzeichnisse.size(), 2u);
    EXPECT_EQ(job.verzeichnisse[0].name, "a");
    EXPECT_EQ(job.verzeichnisse[0].relativer_pfad, "a");
    EXPECT_EQ(job.verzeichnisse[0].bildanzahl, 2);
    EXPECT_EQ(job.verzeichnisse[1].name, "c");
    EXPECT_EQ(job.verzeichnisse[1].baumknoten, window().baum.find("Kc")->id);
    // The base counts include the unticked b: three directories and four pictures.
    EXPECT_EQ(job.basis_verzeichnisanzahl, 3);
    EXPECT_EQ(job.basis_bildanzahl, 4);
    EXPECT_GT(job.bildbytes_gesamt, 0);
    // Clones are off in the fixture, so the job writes back into the base folder.
    EXPECT_EQ(job.cloneverzeichnis, job.basisverzeichnis);
    EXPECT_EQ(job.loeschoption, 64);
}

TEST_F(RunStart, LevelTwoRecordsCarryTheirGroup) {
    write_jpeg(base / "g" / "x" / "1.jpg");
    write_jpeg(base / "g" / "1.jpg");  // pictures of a group itself are never processed
    build(2);
    aufbereitung_starten(window());
    const LaufAuftrag& job = lauf_auftrag();
    ASSERT_EQ(job.verzeichnisse.size(), 1u);
    EXPECT_EQ(job.verzeichnisse[0].relativer_pfad, "g/x");
    EXPECT_EQ(job.verzeichnisse[0].gruppe, "g");
    // Only g/x's picture counts; the picture lying directly in the group g does not.
    EXPECT_EQ(job.basis_bildanzahl, 1);
}

TEST_F(RunStart, NothingSelectedAndNothingToMake) {
    write_jpeg(base / "a" / "1.jpg");
    build(1);
    // A click on the top node unticks every leaf, so nothing is selected.
    window().baum.click(*window().baum.top());
    expect_stop(msg("ErrNothingToDo"));

    set(kSetGenerateHtml, "1");
    // HTML is on, but every page kind is off.
    for (Setting index : {kSetGenerateFrame, kSetGenerateIndex, kSetGenerateThumbpages, kSetGeneratePicpage})
        set(index, "0");
    expect_stop(msg("ErrHTMLNothingToDo"));
}

TEST_F(RunStart, ModuleAndOracleErrorsStopTheRun) {
    write_jpeg(base / "1.jpg");
    build(0);
    ProfileModules().add("good", "function f() { return 1; }", kModuleNotCompiled);
    ProfileModules().add("bad", "function g( {", kModuleNotCompiled);
    aufbereitung_starten(window());
    ASSERT_EQ(port.boxes.size(), 1u);
    EXPECT_EQ(port.boxes[0].title, "ZantoScript Compiler");
    // Each module is compiled, even after the failing one. The good one ends compiled and the bad
    // one is marked with its error.
    EXPECT_EQ(ProfileModules().item("good")->status(), kModuleCompiled);
    EXPECT_EQ(ProfileModules().item("bad")->status(), kModuleCompileError);
    EXPECT_TRUE(lauf_auftrag().verzeichnisse.empty());

    ProfileModules().clear();
    port.boxes.clear();
    set(kSetImageOracle, " \r\n  \r\n");
    // An oracle of blank lines only counts as unset.
    EXPECT_FALSE(orakel_gesetzt());
    set(kSetImageOracle, "_return_value = nosuchfunction();");
    EXPECT_TRUE(orakel_gesetzt());
    aufbereitung_starten(window());
    ASSERT_EQ(port.boxes.size(), 1u);
    EXPECT_EQ(port.boxes[0].title, "ZantoScript Compiler");
    // Calling an unknown function fails when the oracle is compiled, before any directory is
    // walked.
    EXPECT_NE(port.boxes[0].text.find("nosuchfunction"), std::string::npos) << port.boxes[0].text;
    EXPECT_TRUE(lauf_auftrag().verzeichnisse.empty());
}

TEST_F(RunStart, APressDuringARunOnlyAsksItToStop) {
    window().RunInProgress = true;
    batchmodus = true;
    CancelRequested = false;
    aufbereitung_starten(window());
    // A press during a run only sets CancelRequested and leaves batch mode. RunInProgress stays
    // true, since the run itself ends it.
    EXPECT_TRUE(CancelRequested);
    EXPECT_FALSE(batchmodus);
    EXPECT_TRUE(window().RunInProgress);
    // CancelRequested is a global and is reset so later tests do not inherit it.
    CancelRequested = false;
}

// The tree's build lets the window process its events; a press of the
// start button then starts no run, as the tree is not there yet. Once it
// is, a press runs over it.
TEST_F(RunStart, APressWhileTheTreeIsBuiltStartsNoRun) {
    write_jpeg(base / "a" / "1.jpg");
    struct PressDuringBuild : RunPort {
        int presses = 0;
        void process_events() override {
            // Presses only while the tree is being built, and only once, so the build's later
            // event processing does not start a run.
            if (!startdialog().baum_im_aufbau || presses > 0) return;
            ++presses;
            aufbereitung_starten(startdialog());
        }
    } press;
    // The job is emptied, so that an empty list afterwards proves that no run happened.
    lauf_auftrag() = LaufAuftrag{};
    {
        // The pressing port is installed for the build only, and the next start runs with the
        // fixture's port.
        const RunPortScope installed(press);
        build(1);
    }
    EXPECT_EQ(press.presses, 1);
    // A refused press shows no message either; any box fails the test.
    for (const test::ShownBox& box : port.boxes) ADD_FAILURE() << "message: " << box.text;
    EXPECT_FALSE(window().RunInProgress);
    EXPECT_TRUE(lauf_auftrag().verzeichnisse.empty());

    port.boxes.clear();
    aufbereitung_starten(window());
    for (const test::ShownBox& box : port.boxes) ADD_FAILURE() << "message: " << box.text;
    ASSERT_EQ(lauf_auftrag().verzeichnisse.size(), 1u);
    EXPECT_EQ(lauf_auftrag().verzeichnisse[0].name, "a");
}

// What the window shows of a run: captured when the run lets it process its
// events, and the view's repaints.
struct LockWatch : RunPort {
    // Each vector gets one entry per event-processing call, which lets the first entry show the
    // window as the run locked it.
    std::vector<std::string> buttons;
    std::vector<bool> menus;
    std::vector<bool> choosing;
    std::vector<int32_t> pointers;
    void process_events() override {
        const Startdialog& w = startdialog();
        buttons.push_back(w.ok_text);
        menus.push_back(w.menues_sichtbar);
        choosing.push_back(w.auswahl_aktiv);
        pointers.push_back(w.mauszeiger);
    }
};
// Counts the view's calls and keeps each announcement, so the tests can check that a run cleared
// its log and image once and said its end once.
struct RepaintCount : StartdialogAnsicht {
    int log_cleared = 0;
    int box_cleared = 0;
    std::vector<std::string> told;
    void logging_leeren() override { ++log_cleared; }
    void kontrollbild_leeren() override { ++box_cleared; }
    void lauf_ende_ansagen(const std::string& notice) override { told.push_back(notice); }
};

TEST_F(RunStart, TheWindowIsLockedWhileARunGoesAndIdleAfterIt) {
    write_jpeg(base / "a" / "one.jpg");
    build(1);
    window().basistitel = "Galvora - Voreinstellung";
    // The title carries a percentage while running; after the run it must fall back to basistitel.
    window().titel = "37% - Galvora - Voreinstellung";
    LockWatch watch;
    RepaintCount view;
    window().ansicht = &view;
    const RunPortScope installed(watch);
    aufbereitung_starten(window());
    // The view is a local, so the window's pointer to it is cleared before the view goes out of
    // scope.
    window().ansicht = nullptr;
    ASSERT_FALSE(watch.buttons.empty());
    // The first captured state comes from inside the run: the stop word, hidden menus, an inactive
    // tree and the hourglass pointer.
    EXPECT_EQ(watch.buttons.front(), "anhalten");
    EXPECT_FALSE(watch.menus.front());
    EXPECT_FALSE(watch.choosing.front());
    EXPECT_EQ(watch.pointers.front(), kZeigerSanduhr);
    EXPECT_EQ(view.log_cleared, 1);
    EXPECT_EQ(view.box_cleared, 1);
    // Idle again: the start word, the menus, the tree, the pointer, the caption.
    EXPECT_EQ(window().ok_text, "starten");
    EXPECT_TRUE(window().menues_sichtbar);
    EXPECT_TRUE(window().auswahl_aktiv);
    EXPECT_EQ(window().mauszeiger, kZeigerNormal);
    EXPECT_EQ(window().titel, "Galvora - Voreinstellung");
    EXPECT_FALSE(window().RunInProgress);
    EXPECT_EQ(window().gesamtfortschritt.Text(), "1 Verzeichnis mit 1 Bild");
    // The end is told to a screen reader (this run writes no page).
    EXPECT_EQ(view.told, std::vector<std::string>{"Der Lauf ist beendet."});

    // A run stopped by a check goes back to idle the same way, with its
    // message and nothing told beside it.
    port.boxes.clear();
    // An empty tree makes this start stop at a check.
    window().baum.clear();
    window().ansicht = &view;
    aufbereitung_starten(window());
    window().ansicht = nullptr;
    // The count stays at one, so a refused run tells the screen reader nothing new.
    EXPECT_EQ(view.told.size(), 1u);
    ASSERT_EQ(port.boxes.size(), 1u);
    EXPECT_EQ(port.boxes[0].text, msg("ErrNothingToDo"));
    EXPECT_EQ(window().ok_text, "starten");
    EXPECT_TRUE(window().auswahl_aktiv);
    EXPECT_EQ(window().mauszeiger, kZeigerNormal);
}

// What a screen reader is told at a run's end: that it is over, stopped
// early or failed and why, with the gallery's first page where the run
// wrote one; nothing for a run refused before its work.
TEST_F(RunStart, TheEndOfARunIsToldWithWhereTheGallerysFirstPageIs) {
    // A Laufgrund holds a message key, its arguments and an errno. With errno 0 the second
    // argument stands as the reason, as folder_said shows.
    const Laufgrund folder{"RunFailedFolder", {"/g/html"}, EACCES};
    const Laufgrund folder_said{"RunFailedFolder", {"/g/html", "a name too long"}, 0};
    const Laufgrund page{"RunFailedPage", {"/g/html/a-2.html"}, ENOSPC};
    const Laufgrund error{"RunFailedError", {"5", "erzeugung_durchfuehren", "what went wrong"}, 0};
    struct Case {
        const char* what;
        bool completed;
        bool stopped;
        bool failed;
        const char* page;
        const char* told;
        Laufgrund why = {};
    };
    // Only a failed run reports its reason: a stopped run with a reason still says only that it
    // stopped. A failed run without a reason points to the run's messages. A run refused before
    // its work says nothing. The first page is added whenever one was written.
    const Case cases[] = {
        {"made to its end", true, false, false, "/g/html/index.html",
         "Der Lauf ist beendet. Die erste Seite der Galerie: /g/html/index.html"},
        {"made without pages", true, false, false, "", "Der Lauf ist beendet."},
        {"stopped after its first page", true, true, false, "/g/html/a-1.html",
         "Der Lauf wurde vor seinem Ende angehalten. Die erste Seite der Galerie: /g/html/a-1.html"},
        {"stopped before a page", true, true, false, "", "Der Lauf wurde vor seinem Ende angehalten."},
        {"failed before a page", true, true, true, "",
         "Der Lauf ist gescheitert. Der Ordner /g/html wurde nicht angelegt: keine Berechtigung, dort zu schreiben.",
         folder},
        {"failed for a folder of the reason said", true, true, true, "",
         "Der Lauf ist gescheitert. Der Ordner /g/html wurde nicht angelegt: a name too long.", folder_said},
        {"failed after its first page", true, true, true, "/g/html/a-1.html",
         "Der Lauf ist gescheitert. Die Seite /g/html/a-2.html wurde nicht geschrieben: der Datenträger ist voll. "
         "Die erste Seite der Galerie: /g/html/a-1.html",
         page},
        {"broken off by an error", true, true, true, "",
         "Der Lauf ist gescheitert. Fehler 5 in erzeugung_durchfuehren: what went wrong", error},
        {"failed for a reason not known", true, true, true, "",
         "Der Lauf ist gescheitert. Der Grund steht in den Meldungen des Laufs."},
        {"stopped, a reason aside", true, true, false, "", "Der Lauf wurde vor seinem Ende angehalten.", folder},
        {"refused before its work", false, false, false, "", ""},
    };
    for (const Case& c : cases) {
        Laufergebnis run;
        run.abgeschlossen = c.completed;
        run.angehalten = c.stopped;
        run.gescheitert = c.failed;
        run.Browserseite = c.page;
        run.grund = c.why;
        EXPECT_EQ(laufende_ansage(run), c.told) << c.what;
    }
}

}  // namespace
}  // namespace galvora::testing
