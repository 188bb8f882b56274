// The digit spinners of the option pages worked with the keys alone: Tab
// reaches each number once, which a screen reader calls as the label of the
// number and hears as a spin box with the number as its value and the
// spinner's range, and Up and Down there change the number: the spinner of the
// thumbnail pages, the digits box of the clone renaming page (its spinner
// beside it is no Tab stop of its own). In the digits box a number typed is
// taken on leaving it or on Enter, while one the spinner cannot show, or
// letters, are refused with a message and the box shows the number it had.
#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QScrollBar>

#include <string>

#include "gui/options_view_support.h"
#include "gui/qt_ui_port.h"
#include "gui/told_events.h"
#include "gui/window_input.h"
#include "gui/window_test_support.h"
#include "options/options_dialog.h"
#include "platform/ui_port.h"
#include "profile/settings_table.h"

namespace galvora::testing {
namespace {

constexpr int kBoxRenaming = 18;
constexpr int kBoxThumbnailPages = 3;

std::string spoken_name(QWidget* widget) {
    QAccessibleInterface* told = QAccessible::queryAccessibleInterface(widget);
    return told != nullptr ? told->text(QAccessible::Name).toStdString() : std::string();
}

class DigitSpinner : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        make_base();
        write_profile("CLONE_RENAME=1\r\nCLONE_RENAME_MASK=$_#\r\nHTML_SPLIT=1\r\n");
        ASSERT_EQ(start(), kExitDone);
        set_ui_port(&boxes);
    }
    void TearDown() override {
        set_ui_port(&messages);
        WindowTest::TearDown();
    }

    // Presses Tab in the dialog until the focus reaches `target`; false
    // when it comes round to where it started without reaching it.
    static bool tab_reaches(OptionenDialog& view, QWidget* target) {
        QWidget* first = QApplication::focusWidget();
        for (int step = 0; step < 200; ++step) {
            key_through_window(&view, Qt::Key_Tab);
            if (QApplication::focusWidget() == target) return true;
            if (QApplication::focusWidget() == first) return false;
        }
        return false;
    }

    // The texts of the message boxes that `act` shows, each answered with OK.
    static std::vector<std::string> boxes_shown(const std::function<void()>& act) {
        std::vector<std::string> texts;
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || !box->isVisible()) return;
            texts.push_back(box->text().toStdString());
            QApplication::setActiveWindow(box);
            click_through_window(box->button(QMessageBox::Ok));
        });
        poll.start();
        act();
        poll.stop();
        return texts;
    }

    gui::QtUiPort boxes;
};

TEST_F(DigitSpinner, TabReachesEachNumberOnceWhereTheKeysTurnItAndAScreenReaderNamesIt) {
    struct Case {
        int node;
        PageSlot page;
        const char* spinner;
        const char* shown;  // the control that shows the number
        const char* stop;   // the one Tab stop of the number
        Setting setting;
        const char* name;
    };
    for (const Case& c :
         {Case{kBoxRenaming, PageSlot::CClonenUmbenennen1, "RenameVScroll", "RenameZiffern", "RenameZiffern",
               kSetCloneRenameDigits, "Anzahl Ziffern der fortlaufenden Nummer"},
          Case{kBoxThumbnailPages, PageSlot::CHTMLThumbnails1, "SplitDigitCountVScroll", "SplitDigitCount",
               "SplitDigitCountVScroll", kSetSplitDigits, "Anzahl Ziffern der Seitennummer"}}) {
        SCOPED_TRACE(c.spinner);
        through_options_menu([&](OptionenDialog& view) {
            click_tree_node(view, c.node);
            auto* spinner = qobject_cast<QScrollBar*>(page_widget(view, c.page, c.spinner));
            QWidget* shown = page_widget(view, c.page, c.shown);
            QWidget* stop = page_widget(view, c.page, c.stop);
            ASSERT_TRUE(spinner != nullptr && shown != nullptr && stop != nullptr);
            ASSERT_TRUE(spinner->isEnabled());
            EXPECT_EQ(spoken_name(stop), c.name);
            QAccessibleInterface* told = QAccessible::queryAccessibleInterface(stop);
            ASSERT_NE(told, nullptr);
            EXPECT_EQ(told->role(), QAccessible::SpinBox);
            QAccessibleValueInterface* number = told->valueInterface();
            ASSERT_NE(number, nullptr);
            EXPECT_EQ(number->currentValue().toInt(), spinner->value());
            EXPECT_EQ(number->minimumValue().toInt(), spinner->minimum());
            EXPECT_EQ(number->maximumValue().toInt(), spinner->maximum());
            // From the page tree, where the keys start: once round the
            // dialog, the spinner only when it is the number's stop.
            view.tree()->setFocus(Qt::TabFocusReason);
            EXPECT_EQ(tab_reaches(view, spinner), stop == spinner);
            view.tree()->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(tab_reaches(view, stop));
            const int before = spinner->value();
            {
                // The new number is told where the keys are.
                ToldEvents told;
                key_through_window(&view, Qt::Key_Up);
                EXPECT_EQ(told.count(QAccessible::ValueChanged, stop), 1u);
            }
            EXPECT_EQ(profilwert(c.setting), std::to_string(before + 1));
            key_through_window(&view, Qt::Key_Up);
            key_through_window(&view, Qt::Key_Down);
            EXPECT_EQ(profilwert(c.setting), std::to_string(before + 1));
            const QString text = QString::number(before + 1);
            auto* box = qobject_cast<QLineEdit*>(shown);
            auto* label = qobject_cast<QLabel*>(shown);
            EXPECT_EQ(box != nullptr ? box->text() : label != nullptr ? label->text() : QString(), text);
            EXPECT_EQ(number->currentValue().toInt(), before + 1);
            // The box's text is read as a text box's.
            if (box != nullptr) {
                ASSERT_NE(told->textInterface(), nullptr);
                EXPECT_EQ(told->textInterface()->text(0, told->textInterface()->characterCount()), text);
            }
            // A screen reader sets the number as the spinner does.
            number->setCurrentValue(before);
            QApplication::processEvents();
            EXPECT_EQ(profilwert(c.setting), std::to_string(before));
        });
    }
}

TEST_F(DigitSpinner, TheDigitsBoxTakesUpDownAndANumberAndRefusesWhatTheSpinnerCannotShow) {
    through_options_menu([&](OptionenDialog& view) {
        click_tree_node(view, kBoxRenaming);
        auto* box = qobject_cast<QLineEdit*>(page_widget(view, PageSlot::CClonenUmbenennen1, "RenameZiffern"));
        auto* spinner = qobject_cast<QScrollBar*>(page_widget(view, PageSlot::CClonenUmbenennen1, "RenameVScroll"));
        ASSERT_TRUE(box != nullptr && spinner != nullptr);
        ASSERT_EQ(box->text(), "4");
        click_through_window(box);
        ASSERT_TRUE(box->hasFocus());

        // Up and Down in the box.
        key_through_window(&view, Qt::Key_Up);
        key_through_window(&view, Qt::Key_Up);
        EXPECT_EQ(box->text(), "6");
        EXPECT_EQ(spinner->value(), 6);
        EXPECT_EQ(profilwert(kSetCloneRenameDigits), "6");
        key_through_window(&view, Qt::Key_Down);
        EXPECT_EQ(profilwert(kSetCloneRenameDigits), "5");

        // Typed and taken on leaving, or on Enter.
        struct Typed {
            const char* text;
            Qt::Key then;
            const char* stored;
            bool refused;
        };
        const std::string refusal = "Anzahl Ziffern der fortlaufenden Nummer fehlerhaft\n\nErlaubt sind Werte im Bereich 1 bis 10";
        for (const Typed& t : {Typed{"7", Qt::Key_Tab, "7", false}, Typed{"abc", Qt::Key_Tab, "7", true},
                               Typed{"12", Qt::Key_Return, "7", true}, Typed{"0", Qt::Key_Tab, "7", true},
                               Typed{"3", Qt::Key_Return, "3", false}, Typed{"x9", Qt::Key_Up, "3", true}}) {
            SCOPED_TRACE(t.text);
            // The offscreen platform gives the dialog back no activation after a box.
            QApplication::setActiveWindow(&view);
            if (!box->hasFocus()) click_through_window(box);
            ASSERT_TRUE(box->hasFocus());
            box->selectAll();
            const std::vector<std::string> shown = boxes_shown([&] {
                type_through_window(&view, t.text);
                key_through_window(&view, t.then);
            });
            EXPECT_EQ(shown, t.refused ? std::vector<std::string>{refusal} : std::vector<std::string>{});
            EXPECT_EQ(profilwert(kSetCloneRenameDigits), t.stored);
            EXPECT_EQ(box->text().toStdString(), t.stored);
            EXPECT_EQ(spinner->value(), std::stoi(t.stored));
        }
    });
}

}  // namespace
}  // namespace galvora::testing
