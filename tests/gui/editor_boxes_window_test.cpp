// The boxes the script editor opens over the options dialog, in German and
// in English: the syntax test's box is as wide as its title "ZantoScript
// Compiler" needs, after success and after an error, also once the box has
// laid itself out again; the search box of Ctrl+F has OK and Cancel, and
// Cancel changes nothing (F3 still finds the text searched before); a
// screen reader calls its field as the prompt over it.
#include <QAccessible>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QLabel>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>
#include <string>
#include <vector>

#include "gui/options_view_support.h"
#include "gui/qt_ui_port.h"
#include "gui/small_dialog_views.h"
#include "gui/window_input.h"
#include "gui/window_test_support.h"
#include "options/options_dialog.h"

namespace galvora::testing {
namespace {

constexpr int kBoxFileFilter = 0;

struct Language {
    const char* id;
    const char* cancel;
};

class EditorBoxes : public WindowTest, public ::testing::WithParamInterface<Language> {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        registry_schreiben("Administration", "language", GetParam().id);
        start_over_base();
        // The boxes are Qt's own here, not the recording port's.
        set_ui_port(&boxes);
    }
    void TearDown() override {
        set_ui_port(&messages);
        WindowTest::TearDown();
    }

    // The picture oracle's editor on the file filter page, with this text.
    static QPlainTextEdit* oracle_with(OptionenDialog& view, const char* text) {
        click_tree_node(view, kBoxFileFilter);
        auto* edit = view.findChild<QWidget*>(page_slot_name(PageSlot::CDateifilter1))
                         ->findChild<QPlainTextEdit*>("Modul_Inhalt");
        if (edit == nullptr) return nullptr;
        click_through_window(edit->viewport());
        edit->selectAll();
        type_through_window(&view, text);
        return edit;
    }

    gui::QtUiPort boxes;
};

TEST_P(EditorBoxes, TheSyntaxTestsBoxShowsItsWholeTitle) {
    through_options_menu([&](OptionenDialog& view) {
        // The oracle as it compiles, and with an error.
        for (const char* oracle : {"return @TRUE;", "return (;"}) {
            SCOPED_TRACE(oracle);
            ASSERT_NE(oracle_with(view, oracle), nullptr);
            QWidget* test =
                view.findChild<QWidget*>(page_slot_name(PageSlot::CDateifilter1))->findChild<QWidget*>("SyntaxTest");
            const bool shown = when_modal<QMessageBox>(
                [&](QMessageBox* box) {
                    EXPECT_EQ(box->windowTitle().toStdString(), "ZantoScript Compiler");
                    // What follows the showing: the box lays itself out again.
                    for (int i = 0; i < 5; ++i) QApplication::processEvents();
                    EXPECT_GE(box->width(), gui::title_bar_width(*box, box->windowTitle()));
                    EXPECT_GT(box->width(), QFontMetrics(box->font()).horizontalAdvance(box->windowTitle()));
                    // The message itself stays whole in the wider box.
                    for (QLabel* label : box->findChildren<QLabel*>()) {
                        if (label->isVisible() && !label->text().isEmpty()) {
                            EXPECT_TRUE(box->rect().contains(label->geometry())) << label->text().toStdString();
                        }
                    }
                    click_through_window(box->button(QMessageBox::Ok));
                },
                [&] { click_through_window(test); });
            EXPECT_TRUE(shown);
        }
    });
}

TEST_P(EditorBoxes, TheSearchBoxHasCancelWhichChangesNothing) {
    through_options_menu([&](OptionenDialog& view) {
        QPlainTextEdit* edit = oracle_with(view, "x = 1; x = 2;");
        ASSERT_NE(edit, nullptr);
        edit->moveCursor(QTextCursor::Start);
        // Ctrl+F, "x", OK: the first x is found.
        auto search = [&](const char* text, const char* button) {
            return when_modal<EingabeDialog>(
                [&](EingabeDialog* dialog) {
                    auto* buttons = dialog->findChild<QDialogButtonBox*>();
                    ASSERT_NE(buttons, nullptr);
                    std::vector<std::string> captions;
                    for (QAbstractButton* b : buttons->buttons()) captions.push_back(b->text().toStdString());
                    EXPECT_EQ(captions.size(), 2u);
                    EXPECT_NE(std::find(captions.begin(), captions.end(), "OK"), captions.end());
                    EXPECT_NE(std::find(captions.begin(), captions.end(), GetParam().cancel), captions.end());
                    type_through_window(dialog, text);
                    click_through_window(dialog->findChild<QPushButton*>(button));
                },
                [&] { key_through_window(&view, Qt::Key_F, Qt::ControlModifier); });
        };
        ASSERT_TRUE(search("x", "OKButton"));
        QApplication::setActiveWindow(&view);
        EXPECT_EQ(edit->textCursor().selectionStart(), 0);
        EXPECT_EQ(edit->textCursor().selectedText(), "x");

        // Ctrl+F, "2", Cancel: nothing is searched, the selection stays.
        ASSERT_TRUE(search("2", "CancelButton"));
        QApplication::setActiveWindow(&view);
        EXPECT_EQ(edit->textCursor().selectionStart(), 0);
        EXPECT_EQ(edit->textCursor().selectedText(), "x");
        EXPECT_EQ(QApplication::focusWidget(), edit);

        // F3 goes on with the text searched before Cancel.
        key_through_window(&view, Qt::Key_F3);
        EXPECT_EQ(edit->textCursor().selectionStart(), 7);
        EXPECT_EQ(edit->textCursor().selectedText(), "x");
    });
}

TEST_P(EditorBoxes, AScreenReaderCallsTheSearchFieldAsItsPrompt) {
    const std::string prompt = GetParam().id == std::string("de") ? "Zu suchender Text" : "Text to search for";
    through_options_menu([&](OptionenDialog& view) {
        ASSERT_NE(oracle_with(view, "x = 1;"), nullptr);
        const bool shown = when_modal<EingabeDialog>(
            [&](EingabeDialog* dialog) {
                auto* field = dialog->findChild<QLineEdit*>("FInputText");
                ASSERT_NE(field, nullptr);
                EXPECT_TRUE(field->hasFocus());
                QAccessibleInterface* told = QAccessible::queryAccessibleInterface(field);
                ASSERT_NE(told, nullptr);
                EXPECT_EQ(told->role(), QAccessible::EditableText);
                EXPECT_EQ(told->text(QAccessible::Name).toStdString(), prompt);
                auto* label = dialog->findChild<QLabel*>("Prompt");
                ASSERT_NE(label, nullptr);
                EXPECT_EQ(label->text().toStdString(), prompt);
                click_through_window(dialog->findChild<QPushButton*>("CancelButton"));
            },
            [&] { key_through_window(&view, Qt::Key_F, Qt::ControlModifier); });
        EXPECT_TRUE(shown);
    });
}

INSTANTIATE_TEST_SUITE_P(Languages, EditorBoxes,
                         ::testing::Values(Language{"de", "Abbrechen"}, Language{"en", "Cancel"}),
                         [](const ::testing::TestParamInfo<Language>& info) { return std::string(info.param.id); });

}  // namespace
}  // namespace galvora::testing
