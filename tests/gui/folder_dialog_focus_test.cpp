// A base folder chosen with the keys alone (Space on the base folder's
// button, the folder typed into the dialog's name box, Return) gives the
// keys back to the main window every time, and a screen reader hears it:
// the window is told active again and its button focused. The name box
// completes what is typed with a list of the folder's names, which may open
// only once the folder is read, after Return has closed the dialog; a list
// open while the window below takes the keys back kept that window from
// being made active. The x_server run has a real X server under a window
// manager, which gives the keys back to the main window when the dialog
// closes; on the offscreen platform the test plays the window system's part.
#include <QFileDialog>
#include <QLineEdit>
#include <QToolButton>
#include <QWindow>

#include "gui/told_events.h"
#include "gui/window_input.h"
#include "gui/window_test_support.h"

namespace galvora::testing {
namespace {

class FolderDialogFocus : public WindowTest {};

TEST_F(FolderDialogFocus, ABaseFolderChosenByKeysGivesTheKeysBackToTheMainWindowEveryTime) {
    make_base();
    // A second base folder, so that the tree is read anew now and then.
    const fs::path other = tmp.path() / "other";
    fs::create_directories(other / "delta");
    fs::copy_file(base / "alpha" / "test1.jpg", other / "delta" / "test1.jpg");
    write_profile();
    ASSERT_EQ(start(), kExitDone);
    made_active_by_window_system(window());
    ASSERT_EQ(QApplication::activeWindow(), &window());
    ASSERT_EQ(QApplication::focusWidget(), window().basiswahl()) << "the keys do not start at the base folder";

    for (int round = 1; round <= 40; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Mostly the same folder again, now and then the other one.
        const fs::path folder = round % 5 == 0 ? other : base;
        ToldEvents told;
        const bool shown = with_modal_dialog(
            [&](QWidget* dialog) {
                made_active_by_window_system(*dialog);
                auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
                ASSERT_NE(name, nullptr);
                ASSERT_EQ(QApplication::focusWidget(), name) << "the keys are not in the name box";
                key_through_window(dialog, Qt::Key_A, Qt::ControlModifier);
                type_through_window(dialog, QString::fromStdString(folder.string()));
                key_through_window(dialog, Qt::Key_Return);
            },
            [&] { key_through_window(&window(), Qt::Key_Space); });
        ASSERT_TRUE(shown) << "Space on the base folder's button opened no dialog";
        ASSERT_EQ(window().basisfeld()->text().toStdString(), folder.string());

        made_active_by_window_system(window());
        ASSERT_EQ(QApplication::activeWindow(), &window()) << "the main window was not made active again";
        ASSERT_EQ(QApplication::focusWidget(), window().basiswahl());
        // Told after the dialog's end: the window active, then its button focused.
        size_t end = told.events.size();
        for (size_t i = 0; i < told.events.size(); ++i)
            if (told.events[i].type == QAccessible::DialogEnd) end = i;
        ASSERT_LT(end, told.events.size()) << "the dialog's end was not told";
        bool told_active = false;
        const ToldEvents::Event* focus = nullptr;
        for (size_t i = end; i < told.events.size(); ++i) {
            const ToldEvents::Event& e = told.events[i];
            if (e.type == ToldEvents::kWindowActivated) told_active = told_active || e.object == &window();
            if (e.type == QAccessible::Focus) focus = &e;
        }
        EXPECT_TRUE(told_active) << "the main window was not told active";
        ASSERT_NE(focus, nullptr) << "no focus was told";
        EXPECT_EQ(focus->object, window().basiswahl());
    }
}

}  // namespace
}  // namespace galvora::testing
