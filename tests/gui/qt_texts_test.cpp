// Qt's own dialogs and buttons speak the interface language: in German the
// folder dialog of the base-folder button, the colour dialog of a colour
// button in the options and the buttons of a message box read German; once
// English is chosen in the options and taken with OK, they read English at
// once, without a new start. And what the English windows show of a shipped
// profile reads whole: its description wraps in its box, and the syntax
// test's box names a module of the profile as such under its whole title.
#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextLayout>
#include <QRadioButton>

#include <functional>
#include <string>

#include "gui/options_view_support.h"
#include "gui/qt_ui_port.h"
#include "gui/window_test_support.h"
#include "options/options_dialog.h"
#include "profile/profiles.h"

namespace galvora::testing {
namespace {

constexpr int kBoxThumbnails = 1;
constexpr int kBoxGeneral = 16;

// What one language shows in Qt's dialogs.
struct QtTexts {
    const char* language;
    const char* look_in;
    const char* directory;
    const char* choose;
    const char* basic_colours;
    const char* yes;
    const char* no;
    // The profile page's question before a profile is deleted.
    const char* delete_question;
};

class QtDialogTexts : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        registry_schreiben("Administration", "language", "de");
        start_over_base();
        // The message boxes are Qt's own here, not the recording port's.
        set_ui_port(&boxes);
    }
    void TearDown() override {
        set_ui_port(&messages);
        WindowTest::TearDown();
    }

    // The folder dialog of the base-folder button, left with Esc.
    void expect_folder_dialog(const QtTexts& texts) {
        bool shown = false;
        with_modal_dialog(
            [&](QWidget* dialog) {
                shown = true;
                auto* files = dialog->findChild<QFileDialog*>();
                ASSERT_NE(files, nullptr);
                auto* look_in = files->findChild<QLabel*>("lookInLabel");
                auto* directory = files->findChild<QLabel*>("fileNameLabel");
                auto* buttons = files->findChild<QDialogButtonBox*>("buttonBox");
                ASSERT_TRUE(look_in != nullptr && directory != nullptr && buttons != nullptr);
                EXPECT_EQ(look_in->text().toStdString(), texts.look_in);
                EXPECT_EQ(directory->text().toStdString(), texts.directory);
                ASSERT_NE(buttons->button(QDialogButtonBox::Open), nullptr);
                EXPECT_EQ(buttons->button(QDialogButtonBox::Open)->text().toStdString(), texts.choose);
                QMetaObject::invokeMethod(files, "reject");
            },
            [this] { QTest::mouseClick(window().basiswahl(), Qt::LeftButton); });
        EXPECT_TRUE(shown);
    }

    // In the options: the colour dialog of the thumbnails' frame colour and
    // the question of the profile page's Delete, answered No.
    void expect_options_dialogs(const QtTexts& texts) {
        through_options_menu([&](OptionenDialog& view) {
            click_tree_node(view, kBoxThumbnails);
            // Box mode with a filled frame shows the frame colour's button.
            for (auto [name, index] : {std::pair{"Seitenwahl", 3}, std::pair{"RahmenFüllen", -1}}) {
                auto* button = qobject_cast<QAbstractButton*>(page_widget(view, PageSlot::CThumbnails1, name, index));
                ASSERT_NE(button, nullptr) << name;
                if (!button->isChecked()) QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, 8));
            }
            QWidget* colour_button = page_widget(view, PageSlot::CThumbnails1, "RahmenFüllfarbeButton");
            ASSERT_TRUE(colour_button != nullptr && colour_button->isVisible());
            bool colours = false;
            with_modal_dialog(
                [&](QWidget* dialog) {
                    colours = true;
                    ASSERT_NE(qobject_cast<QColorDialog*>(dialog), nullptr);
                    bool found = false;
                    for (QLabel* label : dialog->findChildren<QLabel*>())
                        found = found || label->text().toStdString() == texts.basic_colours;
                    EXPECT_TRUE(found) << texts.basic_colours;
                    QTest::keyClick(dialog, Qt::Key_Escape);
                },
                [&] { QTest::mouseClick(colour_button, Qt::LeftButton); });
            EXPECT_TRUE(colours);

            click_tree_node(view, kBoxProfile);
            bool asked = false;
            with_modal_dialog(
                [&](QWidget* dialog) {
                    asked = true;
                    auto* box = qobject_cast<QMessageBox*>(dialog);
                    ASSERT_NE(box, nullptr);
                    EXPECT_EQ(box->text().toStdString(), texts.delete_question);
                    ASSERT_TRUE(box->button(QMessageBox::Yes) != nullptr && box->button(QMessageBox::No) != nullptr);
                    EXPECT_EQ(box->button(QMessageBox::Yes)->text().toStdString(), texts.yes);
                    EXPECT_EQ(box->button(QMessageBox::No)->text().toStdString(), texts.no);
                    QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
                },
                [&] { QTest::mouseClick(page_widget(view, PageSlot::CProfil1, "profil_löschen"), Qt::LeftButton); });
            EXPECT_TRUE(asked);
            EXPECT_EQ(aktuelles_profil()->Name(), kProfile);
        });
    }

    gui::QtUiPort boxes;
};

TEST_F(QtDialogTexts, FollowTheInterfaceLanguageAndItsSwitch) {
    const QtTexts german{"de", "Suchen in:", "Verzeichnis:", "&Auswählen", "Grundfar&ben", "&Ja", "&Nein",
                         "Profil\nfenstertest\nwirklich löschen?"};
    const QtTexts english{"en", "Look in:", "Directory:", "&Choose", "&Basic colors", "&Yes", "&No",
                          "Really delete the profile\nfenstertest?"};
    for (const QtTexts* texts : {&german, &english}) {
        SCOPED_TRACE(texts->language);
        if (texts == &english) {
            through_options_menu([&](OptionenDialog& view) {
                click_tree_node(view, kBoxGeneral);
                choose_by_keys(qobject_cast<QComboBox*>(page_widget(view, PageSlot::CAllgemeines1, "SprachenCombo")),
                               "English");
                QTest::mouseClick(view.widget("OK"), Qt::LeftButton);
            });
            ASSERT_EQ(window().startknopf()->text().toStdString(), "Start");
        }
        expect_folder_dialog(*texts);
        expect_options_dialogs(*texts);
    }
}

class EnglishProfileBoxes : public QtDialogTexts {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        registry_schreiben("Administration", "language", "en");
        registry_schreiben("LastSession", "profile", "album-english");
        make_base();
        ASSERT_EQ(start(), kExitDone);
        ASSERT_EQ(aktuelles_profil()->Name(), "album-english");
        set_ui_port(&boxes);
    }
};

TEST_F(EnglishProfileBoxes, TheDescriptionWrapsAndTheSyntaxTestNamesAProfileModuleUnderItsWholeTitle) {
    through_options_menu([&](OptionenDialog& view) {
        // The description reads as a paragraph: no line runs past the box.
        ASSERT_EQ(view.model().sichtbare_box(), kBoxProfile);
        auto* description = qobject_cast<QPlainTextEdit*>(page_widget(view, PageSlot::CProfil1, "Profil_Beschreibung"));
        ASSERT_NE(description, nullptr);
        ASSERT_TRUE(description->toPlainText().startsWith("Modern photo album for a folder of albums"));
        QApplication::processEvents();
        EXPECT_EQ(description->horizontalScrollBar()->maximum(), 0);
        EXPECT_FALSE(description->horizontalScrollBar()->isVisible());
        const QTextLayout* lines = description->document()->firstBlock().layout();
        ASSERT_NE(lines, nullptr);
        EXPECT_GT(lines->lineCount(), 3);
        for (int i = 0; i < lines->lineCount(); ++i)
            EXPECT_LE(lines->lineAt(i).naturalTextWidth(), description->viewport()->width()) << i;

        // The syntax test of the profile's own module.
        click_tree_node(view, 11);
        QWidget* test = view.findChild<QWidget*>(page_slot_name(PageSlot::CZantoScript2))->findChild<QWidget*>("SyntaxTest");
        ASSERT_TRUE(test != nullptr && test->isVisible());
        bool shown = false;
        with_modal_dialog(
            [&](QWidget* dialog) {
                shown = true;
                auto* box = qobject_cast<QMessageBox*>(dialog);
                ASSERT_NE(box, nullptr);
                EXPECT_EQ(box->windowTitle().toStdString(), "ZantoScript Compiler");
                EXPECT_TRUE(box->text().startsWith("Profile module\npagetexts\n")) << box->text().toStdString();
                // The title in a bold title font a fifth larger than the
                // box's, beside an icon and three buttons as wide as the bar
                // is high: the window manager shows it whole.
                QFont font = QApplication::font("QMdiSubWindowTitleBar");
                font.setBold(true);
                font.setPointSizeF(font.pointSizeF() * 1.2);
                const QFontMetrics title(font);
                const int bar = std::max(box->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, box),
                                         title.height() + 8);
                EXPECT_GE(box->width(), title.horizontalAdvance(box->windowTitle()) + 5 * bar);
                QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
            },
            [&] { QTest::mouseClick(test, Qt::LeftButton); });
        EXPECT_TRUE(shown);
    });
}

}  // namespace
}  // namespace galvora::testing
