// The clone renaming page as the user works it: the digit spinner's upper
// arrow (and the Up key) raises the number of digits, its lower arrow lowers
// it, as up and down go everywhere else; and while the find and the replace
// list differ in length a line under the boxes says that a run refuses them.
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

#include <string>

#include "foundation/language.h"
#include "gui/options_view_support.h"
#include "gui/window_input.h"
#include "gui/window_test_support.h"
#include "options/options_dialog.h"
#include "profile/settings_table.h"

namespace galvora::testing {
namespace {

constexpr int kBoxRenaming = 18;

class CloneRenaming : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        make_base();
        write_profile("CLONE_RENAME=1\r\nCLONE_RENAME_MASK=$_#\r\n");
        ASSERT_EQ(start(), kExitDone);
    }
    static QWidget* on_page(OptionenDialog& view, const char* name) {
        return page_widget(view, PageSlot::CClonenUmbenennen1, name);
    }
};

TEST_F(CloneRenaming, TheSpinnersUpperArrowRaisesTheDigits) {
    through_options_menu([&](OptionenDialog& view) {
        click_tree_node(view, kBoxRenaming);
        ASSERT_EQ(view.model().sichtbare_box(), kBoxRenaming);
        auto* spinner = qobject_cast<QScrollBar*>(on_page(view, "RenameVScroll"));
        auto* digits = qobject_cast<QLineEdit*>(on_page(view, "RenameZiffern"));
        ASSERT_TRUE(spinner != nullptr && digits != nullptr);
        ASSERT_EQ(digits->text(), "4");
        const QPoint upper(spinner->width() / 2, 2);
        const QPoint lower(spinner->width() / 2, spinner->height() - 3);
        // Seven clicks up from 4 end at the top, 10.
        for (int click = 0; click < 7; ++click) click_through_window(spinner, upper);
        EXPECT_EQ(digits->text(), "10");
        EXPECT_EQ(profilwert(kSetCloneRenameDigits), "10");
        for (int click = 0; click < 2; ++click) click_through_window(spinner, lower);
        EXPECT_EQ(digits->text(), "8");
        spinner->setFocus(Qt::MouseFocusReason);
        key_through_window(&view, Qt::Key_Up);
        EXPECT_EQ(digits->text(), "9");
        key_through_window(&view, Qt::Key_Down);
        EXPECT_EQ(profilwert(kSetCloneRenameDigits), "8");
        // The examples show the number with as many digits.
        auto* example = qobject_cast<QLabel*>(page_widget(view, PageSlot::CClonenUmbenennen1, "RenameBeispiele", 0));
        ASSERT_NE(example, nullptr);
        EXPECT_TRUE(example->text().endsWith("_00000001")) << example->text().toStdString();
    });
}

TEST_F(CloneRenaming, ALineUnderTheBoxesSaysWhileTheListsDifferInLength) {
    through_options_menu([&](OptionenDialog& view) {
        click_tree_node(view, kBoxRenaming);
        auto* line = qobject_cast<QLabel*>(on_page(view, "RenameListenHinweis"));
        ASSERT_NE(line, nullptr);
        EXPECT_TRUE(line->text().isEmpty());
        const QString differ = QString::fromStdString(inq("CClonenUmbenennen", "ListsDiffer"));
        ASSERT_FALSE(differ.startsWith("??"));
        struct Step {
            const char* box;
            const char* typed;
            bool differs;
        };
        for (const Step& step : {Step{"RenameSuche", "one,two", true}, Step{"RenameErsatz", "1", true},
                                 Step{"RenameErsatz", ",2", false}, Step{"RenameSuche", ",three", true}}) {
            click_through_window(on_page(view, step.box));
            on_page(view, step.box)->setFocus();
            qobject_cast<QLineEdit*>(on_page(view, step.box))->end(false);
            type_through_window(&view, step.typed);
            EXPECT_EQ(line->text(), step.differs ? differ : QString()) << step.box << " " << step.typed;
            if (step.differs) {
                EXPECT_TRUE(line->isVisible());
                EXPECT_GE(line->width(), line->fontMetrics().horizontalAdvance(differ)) << "cut off";
            }
        }
        EXPECT_EQ(profilwert(kSetCloneRenameFind), "one,two,three");
        EXPECT_EQ(profilwert(kSetCloneRenameReplace), "1,2");
    });
}

}  // namespace
}  // namespace galvora::testing
