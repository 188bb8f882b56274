// A folder of the base that is a link leading out of it is no part of the
// directory tree, and the log box says so once: not again at every build of
// the tree (F5), nor twice in one build that reads the folders twice to sort
// them by their pictures.
#include <QPlainTextEdit>
#include <QTreeWidget>

#include <string>

#include "foundation/language.h"
#include "foundation/messages.h"
#include "gui/window_input.h"
#include "gui/window_test_support.h"

namespace galvora::testing {
namespace {

class LinkNote : public WindowTest {};

TEST_F(LinkNote, ALinkOutOfTheBaseIsNamedOnceWhateverTheBuilds) {
    make_base();
    const fs::path outside = tmp.path() / "outside";
    fs::create_directories(outside / "fotos");
    fs::copy_file(fs::path(GALVORA_TESTDATA_DIR) / photo_sets().front().files.front(), outside / "fotos" / "a.jpg");
    fs::create_directory_symlink(outside, base / "aussen");
    fs::create_directory_symlink(outside, base / "alpha" / "auch-aussen");
    // Level 2, the directories sorted by their number of pictures.
    write_profile("DIR_LEVEL=2\r\nDIR_SORT=6\r\n");
    ASSERT_EQ(start(), kExitDone);
    choose_base(base);
    QApplication::setActiveWindow(&window());
    window().baum()->setFocus(Qt::TabFocusReason);
    for (int build = 0; build < 4; ++build) key_through_window(&window(), Qt::Key_F5);

    const std::string log = window().logging()->toPlainText().toStdString();
    for (const fs::path& link : {base / "aussen", base / "alpha" / "auch-aussen"}) {
        const std::string note = platzhalter_ersetzen(inq("Erzeugung", "InfLinkOutOfBase"), {link.string()});
        size_t count = 0;
        for (size_t at = log.find(note); at != std::string::npos; at = log.find(note, at + note.size())) ++count;
        EXPECT_EQ(count, 1u) << link << "\n" << log;
    }
    EXPECT_EQ(model().baum.find("Kaussen"), nullptr);
    for (const test::ShownBox& box : messages.boxes) ADD_FAILURE() << "message: " << box.text;
}

}  // namespace
}  // namespace galvora::testing
