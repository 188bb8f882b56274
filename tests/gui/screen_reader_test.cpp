// What a screen reader is told, read from the accessibility tree of the real
// windows: the folders of the main tree say whether they are ticked, the
// fields and the recent list's arrow have names, option buttons are option
// buttons, and the controls of the option pages that show no caption of
// their own (the largest file size, the effect list, the cells of the
// stamps' and frames' grids, the offsets, the sample picture) each have a
// name of their own; so do the main window's box of the run's messages, the
// options dialog's tree of pages, the quality and opacity sliders, the
// choosers of the effects and the shadow's eight directions; the quality
// slider is labelled by its caption. The cells of the stamps' grids of
// places are option buttons that say which is chosen, and the keys reach and
// choose them (the arrow keys go along the rows, Up and Down by rows); the
// boxes of a frame's sides are check boxes that say whether they are on, and
// the keys reach and switch them. While a run's thread waits for a picture
// that a worker makes, the window answers a screen reader, and a walk of the
// window during a run takes about as long as an idle one. The menu of the
// effects' kinds is in the tree below its button with its first kind
// focused, and opens at the button when the keys open it, and so is the list
// of recent base folders below its arrow; the main window's status line is a
// status bar holding a progress bar called as the line reads, with the run's
// progress as its value and no progress between runs, a run's end is
// announced with where the gallery's first page is, and the control image is
// a check box that says whether it is on.
#include <QAccessible>
#include <QCheckBox>
#include <QCursor>
#include <QScreen>
#include <QLineEdit>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QPlainTextEdit>
#include <QSlider>
#include <QToolButton>
#include <QTreeWidget>

#include <atomic>
#include <chrono>
#include <iostream>
#include <condition_variable>
#include <ctime>
#include <mutex>
#include <set>
#include <thread>

#include "app/progress_bar.h"
#include "foundation/worker_threads.h"
#include "generation/picture_factory.h"
#include "generation/zn_image_picture.h"
#include "gui/announcement.h"
#include "gui/control_picture_box.h"
#include "gui/log_box.h"
#include "gui/progress_bar_widget.h"
#include "gui/told_events.h"
#include "gui/options/effect_page_views.h"
#include "gui/options_view_support.h"
#include "gui/window_input.h"
#include "gui/window_test_support.h"
#include "gui/window_thread.h"
#include "options/options_dialog.h"
#include "options/pages/frame_page.h"
#include "profile/border.h"
#include "profile/image_stamp.h"
#include "profile/profile_lists.h"
#include "profile/profiles.h"
#include "profile/text_stamp.h"

namespace galvora::testing {
namespace {

constexpr int kBoxProfile = 7;
constexpr int kBoxThumbnails = 1;
constexpr int kBoxCloning = 12;
constexpr int kBoxEffects = 13;

QAccessibleInterface* accessible(QObject* object) {
    QAccessibleInterface* found = QAccessible::queryAccessibleInterface(object);
    EXPECT_NE(found, nullptr);
    return found;
}
std::string spoken_name(QObject* object) {
    QAccessibleInterface* found = accessible(object);
    return found != nullptr ? found->text(QAccessible::Name).toStdString() : std::string();
}
// What labels a control for a screen reader, which calls a combo box by the
// entry it shows and by its labels.
std::vector<std::string> labels_of(QObject* object) {
    std::vector<std::string> labels;
    if (QAccessibleInterface* found = accessible(object))
        for (const auto& [label, relation] : found->relations(QAccessible::Label))
            labels.push_back(label->text(QAccessible::Name).toStdString());
    return labels;
}

class ScreenReader : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        start_over_base();
        QApplication::setActiveWindow(&window());
    }

    // How the tree tells a folder's tick: the cell of its row.
    struct Tick {
        std::string name;
        bool checkable;
        bool checked;
    };
    std::vector<Tick> ticks_told() {
        QTreeWidget* tree = window().baum();
        tree->visualItemRect(tree->topLevelItem(0));  // the rows laid out, as a painted tree has them
        std::vector<Tick> told;
        QAccessibleTableInterface* table = accessible(tree)->tableInterface();
        if (table == nullptr) return told;
        for (int row = 0; row < table->rowCount(); ++row)
            if (QAccessibleInterface* cell = table->cellAt(row, 0))
                told.push_back({cell->text(QAccessible::Name).toStdString(), cell->state().checkable != 0,
                                cell->state().checked != 0});
        return told;
    }

    // The effect list with one effect of each kind, made through its buttons.
    static FormView& effects_of_each_kind(OptionenDialog& view) {
        click_tree_node(view, kBoxCloning);
        auto* cloning = qobject_cast<QCheckBox*>(page_widget(view, PageSlot::CClonen1, "CloneErzeugen"));
        if (!cloning->isChecked()) QTest::mouseClick(cloning, Qt::LeftButton, {}, QPoint(8, cloning->height() / 2));
        click_tree_node(view, kBoxEffects);
        FormView& page = *view.page_view(PageSlot::CClonenEffekte1);
        QTest::mouseClick(page.widget_of(page.page().control("Edit")), Qt::LeftButton);
        auto* menu = dynamic_cast<PopupMenu*>(page.widget_of(page.page().control("pEffektMenü")));
        EXPECT_NE(menu, nullptr);
        for (int entry = 0; menu != nullptr && entry < 3; ++entry) {
            QTest::mouseClick(page.widget_of(page.page().control("Neu")), Qt::LeftButton);
            menu->menu()->actions()[entry]->trigger();
            menu->menu()->hide();
            QApplication::processEvents();
        }
        QApplication::setActiveWindow(&view);
        return page;
    }

    static FormView& editor(FormView& page, const char* name) {
        auto* nested = dynamic_cast<NestedPageView*>(page.widget_of(page.page().control(name)));
        EXPECT_NE(nested, nullptr) << name;
        return nested->form();
    }
    static QWidget* in(FormView& form, const char* name, int index = -1) {
        return form.widget_of(form.page().control(name, index));
    }

    // The names of the controls `name` of a page, every index.
    static std::vector<std::string> names_of(FormView& form, const char* name) {
        std::vector<std::string> names;
        for (const auto& control : form.page().all_controls())
            if (control->name() == name) names.push_back(spoken_name(form.widget_of(*control)));
        return names;
    }
    // Names, each its own, none empty, none the frame's around them.
    static void expect_own_names(const std::vector<std::string>& names, size_t count, const std::string& around,
                                 const char* what) {
        EXPECT_EQ(names.size(), count) << what;
        EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size()) << what;
        for (const std::string& name : names) {
            EXPECT_FALSE(name.empty()) << what;
            EXPECT_NE(name, around) << what;
        }
    }
};

TEST_F(ScreenReader, TheFoldersOfTheTreeTellWhetherTheyAreTicked) {
    const std::vector<std::string> rows{"base", "alpha (3)", "beta (2)", "gamma (3)"};
    auto expect_told = [&](const std::vector<bool>& ticked) {
        const std::vector<Tick> told = ticks_told();
        ASSERT_EQ(told.size(), rows.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(told[i].name, rows[i]);
            EXPECT_TRUE(told[i].checkable) << rows[i];
            EXPECT_EQ(told[i].checked, ticked[i]) << rows[i];
        }
    };
    expect_told({true, true, true, true});
    // A click unticks a folder; a folder with some folders ticked is ticked.
    click_item(tree_item("beta"));
    expect_told({true, true, false, true});
    for (const char* folder : {"alpha", "gamma"}) click_item(tree_item(folder));
    expect_told({false, false, false, false});
    // Ticked again with the keys, as the user hears it: Space on the row.
    window().baum()->setCurrentItem(tree_item("gamma"));
    QTest::keyClick(window().baum(), Qt::Key_Space);
    expect_told({true, false, false, true});
}

TEST_F(ScreenReader, TheMainWindowsFieldsAndTheRecentListsArrowHaveNames) {
    EXPECT_EQ(spoken_name(window().basisfeld()), "Basisverzeichnis");
    EXPECT_EQ(spoken_name(window().clonefeld()), "Cloneverzeichnis");
    EXPECT_EQ(spoken_name(window().zuletzt_pfeil()), "Zuletzt benutzte Basisverzeichnisse");
}

TEST_F(ScreenReader, OptionButtonsAreOptionButtonsThatTellWhetherTheyAreChosen) {
    through_options_menu([&](OptionenDialog& view) {
        click_tree_node(view, kBoxCloning);
        auto* cloning = qobject_cast<QCheckBox*>(page_widget(view, PageSlot::CClonen1, "CloneErzeugen"));
        if (!cloning->isChecked()) QTest::mouseClick(cloning, Qt::LeftButton, {}, QPoint(8, cloning->height() / 2));
        auto* longest = qobject_cast<QRadioButton*>(page_widget(view, PageSlot::CClonen1, "CloneSeitenwahl", 1));
        ASSERT_NE(longest, nullptr);
        QTest::mouseClick(longest, Qt::LeftButton, {}, QPoint(8, longest->height() / 2));
        int buttons = 0;
        for (QRadioButton* button : view.findChildren<QRadioButton*>()) {
            if (!button->isVisible()) continue;
            ++buttons;
            QAccessibleInterface* told = accessible(button);
            EXPECT_EQ(told->role(), QAccessible::RadioButton) << button->objectName().toStdString();
            EXPECT_TRUE(told->state().checkable) << button->objectName().toStdString();
            EXPECT_EQ(told->state().checked != 0, button->isChecked()) << button->objectName().toStdString();
            EXPECT_FALSE(told->text(QAccessible::Name).isEmpty()) << button->objectName().toStdString();
        }
        EXPECT_EQ(buttons, 5);
        EXPECT_TRUE(accessible(longest)->state().checked);
        EXPECT_EQ(spoken_name(longest), "längste Seite");
    });
}

TEST_F(ScreenReader, TheOptionPagesControlsWithoutCaptionsHaveNamesOfTheirOwn) {
    through_options_menu([&](OptionenDialog& view) {
        ASSERT_EQ(view.model().sichtbare_box(), kBoxProfile);
        EXPECT_EQ(spoken_name(page_widget(view, PageSlot::CProfil1, "ProfilBild")),
                  "Beispiel: " + aktuelles_profil()->Name());

        // The largest file size: the line's text names its box and the size.
        click_tree_node(view, kBoxCloning);
        auto* cloning = qobject_cast<QCheckBox*>(page_widget(view, PageSlot::CClonen1, "CloneErzeugen"));
        if (!cloning->isChecked()) QTest::mouseClick(cloning, Qt::LeftButton, {}, QPoint(8, cloning->height() / 2));
        EXPECT_EQ(spoken_name(page_widget(view, PageSlot::CClonen1, "ClonePfad")), "Cloneverzeichnis");
        auto* largest = qobject_cast<QCheckBox*>(page_widget(view, PageSlot::CClonen1, "CloneMaxSize"));
        EXPECT_EQ(spoken_name(largest), "max. Dateigröße festlegen");
        QTest::mouseClick(largest, Qt::LeftButton, {}, QPoint(largest->width() / 2, largest->height() / 2));
        EXPECT_EQ(spoken_name(largest), "max. Dateigröße festlegen auf");
        EXPECT_EQ(spoken_name(page_widget(view, PageSlot::CClonen1, "CloneMaxSizeBytes")),
                  "max. Dateigröße festlegen auf");

        // The list of the effects, and the editors' grids.
        FormView& page = effects_of_each_kind(view);
        EXPECT_EQ(spoken_name(in(page, "ListViewCloneEffekte")), "Effektliste");
        QTest::mouseClick(in(page, "Auswählen"), Qt::LeftButton);
        auto* chooser = qobject_cast<QComboBox*>(in(page, "ComboCloneEffekte"));
        ASSERT_EQ(chooser->count(), 3);

        choose_by_keys(chooser, chooser->itemText(0));
        FormView& text = editor(page, "CTextStempel1");
        expect_own_names(names_of(text, "StempelTextPosition"), 9, "Position", "text stamp cells");
        expect_own_names({spoken_name(in(text, "StempelTextOffsetX")), spoken_name(in(text, "StempelTextOffsetY"))}, 2,
                         "Position", "text stamp offsets");
        expect_own_names(names_of(text, "StempelTextDirection"), 4, "Richtung", "text stamp directions");
        EXPECT_EQ(spoken_name(in(text, "StempelTextPosition", 1)), "oben links");
        EXPECT_EQ(spoken_name(in(text, "StempelTextPosition", 5)), "Mitte");
        EXPECT_EQ(spoken_name(in(text, "StempelTextOffsetX")), "Offset X");

        choose_by_keys(chooser, chooser->itemText(1));
        FormView& image = editor(page, "CBildStempel1");
        expect_own_names(names_of(image, "StempelBildPosition"), 9, "Position", "image stamp cells");
        expect_own_names({spoken_name(in(image, "StempelBildOffsetX")), spoken_name(in(image, "StempelBildOffsetY"))},
                         2, "Position", "image stamp offsets");

        choose_by_keys(chooser, chooser->itemText(2));
        FormView& frame = editor(page, "CRahmen1");
        expect_own_names(names_of(frame, "Position"), 8, "Position", "frame sides");
        expect_own_names({spoken_name(in(frame, "AbstandOben")), spoken_name(in(frame, "AbstandLinks")),
                          spoken_name(in(frame, "AbstandRechts")), spoken_name(in(frame, "AbstandUnten"))},
                         4, "Randabstand", "frame distances");
    });
}

// The column header a tree has for a screen reader, shown or not.
std::string column_header(QObject* tree) {
    QAccessibleInterface* told = accessible(tree);
    for (int i = 0; told != nullptr && i < told->childCount(); ++i)
        if (QAccessibleInterface* cell = told->child(i); cell != nullptr && cell->role() == QAccessible::ColumnHeader)
            return cell->text(QAccessible::Name).toStdString();
    return "(none)";
}

TEST_F(ScreenReader, TheLogBoxTheTreeOfPagesTheSlidersAndTheEffectChoosersHaveNamesOfTheirOwn) {
    EXPECT_EQ(spoken_name(window().logging()), "Meldungen des Laufs");
    // The trees' one column is called as the tree.
    EXPECT_EQ(column_header(window().baum()), spoken_name(window().baum()));
    through_options_menu([&](OptionenDialog& view) {
        EXPECT_EQ(spoken_name(view.tree()), "Seiten der Optionen");
        EXPECT_EQ(column_header(view.tree()), "Seiten der Optionen");
        // The quality slider is called as its frame, not as the word at its left.
        click_tree_node(view, kBoxThumbnails);
        EXPECT_EQ(spoken_name(page_widget(view, PageSlot::CThumbnails1, "Qualität")), "JPG-Qualität");
        EXPECT_EQ(labels_of(page_widget(view, PageSlot::CThumbnails1, "Qualität")),
                  std::vector<std::string>{"JPG-Qualität"});

        FormView& page = effects_of_each_kind(view);
        // A picture effect besides, through the menu of new effects.
        QTest::mouseClick(in(page, "Neu"), Qt::LeftButton);
        auto* menu = dynamic_cast<PopupMenu*>(in(page, "pEffektMenü"));
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->menu()->actions().size(), 4);
        menu->menu()->actions()[3]->trigger();
        menu->menu()->hide();
        QApplication::processEvents();
        QApplication::setActiveWindow(&view);
        QTest::mouseClick(in(page, "Auswählen"), Qt::LeftButton);
        auto* chooser = qobject_cast<QComboBox*>(in(page, "ComboCloneEffekte"));
        ASSERT_EQ(chooser->count(), 4);
        EXPECT_EQ(labels_of(chooser), std::vector<std::string>{"Gezeigter Effekt"});
        EXPECT_EQ(spoken_name(chooser), chooser->currentText().toStdString());

        choose_by_keys(chooser, chooser->itemText(0));
        FormView& text = editor(page, "CTextStempel1");
        EXPECT_EQ(spoken_name(in(text, "StempelTextDeckkraft")), "Deckkraft");
        ASSERT_NE(qobject_cast<QSlider*>(in(text, "StempelTextDeckkraft")), nullptr);

        choose_by_keys(chooser, chooser->itemText(3));
        FormView& effect = editor(page, "CBildEffekte1");
        auto* kind = qobject_cast<QComboBox*>(in(effect, "BildeffektartCombo"));
        ASSERT_NE(kind, nullptr);
        choose_by_keys(kind, "Schatten");
        EXPECT_EQ(labels_of(kind), std::vector<std::string>{"Effektart"});
        EXPECT_EQ(spoken_name(kind), "Schatten");
        ASSERT_TRUE(in(effect, "Schattenrichtung", 45)->isVisible());
        expect_own_names(names_of(effect, "Schattenrichtung"), 8, "Schattenrichtung", "shadow directions");
        EXPECT_EQ(spoken_name(in(effect, "Schattenrichtung", 0)), "Schattenrichtung oben");
        EXPECT_EQ(spoken_name(in(effect, "Schattenrichtung", 135)), "Schattenrichtung unten rechts");
        EXPECT_EQ(spoken_name(in(effect, "Schattenrichtung", 270)), "Schattenrichtung links");
    });
}

TEST_F(ScreenReader, TheKeysReachAndChooseTheStampsPlacesWhichSayWhichIsChosen) {
    // A text stamp at the top right and an image stamp in the centre, not
    // stretched over the picture.
    stop();
    // Beside the profile, where a profile's pictures may be read from.
    const fs::path logo = tmp.path() / "data" / "galvora" / "profiles" / "logo.png";
    fs::create_directories(logo.parent_path());
    QImage green(24, 24, QImage::Format_RGB32);
    green.fill(QColor(0, 255, 0));
    ASSERT_TRUE(green.save(QString::fromStdString(logo.string()), "PNG"));
    write_profile("STAMP_TEXT_DESCRIPTION=Text\r\nSTAMP_TEXT=Hallo\r\nSTAMP_TEXT_POSITION=3\r\n"
                  "STAMP_IMAGE_DESCRIPTION=Logo\r\nSTAMP_IMAGE=" + logo.string() + "\r\nSTAMP_IMAGE_POSITION=5\r\n"
                  "STAMP_IMAGE_STRETCH=0\r\n");
    ASSERT_EQ(start(), kExitDone);
    QApplication::setActiveWindow(&window());
    through_options_menu([&](OptionenDialog& view) {
        click_tree_node(view, kBoxEffects);
        FormView& page = *view.page_view(PageSlot::CClonenEffekte1);
        auto* chooser = qobject_cast<QComboBox*>(in(page, "ComboCloneEffekte"));
        ASSERT_NE(chooser, nullptr);
        ASSERT_EQ(chooser->count(), 2);
        struct Grid {
            int entry;
            const char* editor;
            const char* cells;
            const char* before;  // the control the Tab starts from
            int stored;
            int above;  // the cell Up goes to from the stored one
        };
        for (const Grid& g : {Grid{0, "CTextStempel1", "StempelTextPosition", "StempelTextStrikeout", 3, 3},
                              Grid{1, "CBildStempel1", "StempelBildPosition", "StempelBildStrecken", 5, 2}}) {
            SCOPED_TRACE(g.editor);
            choose_by_keys(chooser, chooser->itemText(g.entry));
            FormView& form = editor(page, g.editor);
            auto position = [&] {
                const auto effect = WorkingCloneEffects().item(g.entry + 1);
                if (auto text = std::dynamic_pointer_cast<CTextStamp>(effect)) return text->Position();
                if (auto image = std::dynamic_pointer_cast<CImageStamp>(effect)) return image->Position();
                return -1;
            };
            // Each cell an option button; the one of the position is chosen.
            auto expect_told = [&](int chosen) {
                for (int cell = 1; cell <= 9; ++cell) {
                    QAccessibleInterface* told = accessible(in(form, g.cells, cell));
                    ASSERT_NE(told, nullptr);
                    EXPECT_EQ(told->role(), QAccessible::RadioButton) << cell;
                    EXPECT_TRUE(told->state().checkable) << cell;
                    EXPECT_EQ(told->state().checked != 0, cell == chosen) << cell;
                }
            };
            ASSERT_EQ(position(), g.stored);
            expect_told(g.stored);

            // Tab from the control before the grid goes to the chosen cell.
            QWidget* before = in(form, g.before);
            ASSERT_NE(before, nullptr);
            QApplication::setActiveWindow(&view);
            before->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(before->isVisible() && before->hasFocus());
            key_through_window(&view, Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget(), in(form, g.cells, g.stored))
                << "Tab does not reach the chosen cell but " << QApplication::focusWidget()->objectName().toStdString();

            // Up and Down go by rows, in the cell's column (from the top
            // row Up stays), choosing nothing.
            key_through_window(&view, Qt::Key_Down);
            ASSERT_EQ(QApplication::focusWidget(), in(form, g.cells, g.stored + 3));
            key_through_window(&view, Qt::Key_Up);
            ASSERT_EQ(QApplication::focusWidget(), in(form, g.cells, g.stored));
            key_through_window(&view, Qt::Key_Up);
            ASSERT_EQ(QApplication::focusWidget(), in(form, g.cells, g.above));
            if (g.above != g.stored) key_through_window(&view, Qt::Key_Down);
            ASSERT_EQ(QApplication::focusWidget(), in(form, g.cells, g.stored));
            EXPECT_EQ(position(), g.stored);
            // Left and Right go from cell to cell; Space chooses one.
            key_through_window(&view, Qt::Key_Right);
            ASSERT_EQ(QApplication::focusWidget(), in(form, g.cells, g.stored + 1));
            key_through_window(&view, Qt::Key_Space);
            EXPECT_EQ(position(), g.stored + 1);
            expect_told(g.stored + 1);
            key_through_window(&view, Qt::Key_Left);
            key_through_window(&view, Qt::Key_Left);
            ASSERT_EQ(QApplication::focusWidget(), in(form, g.cells, g.stored - 1));
            key_through_window(&view, Qt::Key_Return);
            EXPECT_EQ(position(), g.stored - 1);
            expect_told(g.stored - 1);
            // Space on the chosen cell again leaves none chosen, as a click does.
            key_through_window(&view, Qt::Key_Space);
            EXPECT_EQ(position(), 0);
            expect_told(0);
            // A screen reader's press chooses a cell as well.
            accessible(in(form, g.cells, g.stored))
                ->actionInterface()
                ->doAction(QAccessibleActionInterface::pressAction());
            QApplication::processEvents();
            EXPECT_EQ(position(), g.stored);
            expect_told(g.stored);
        }
    });
}

TEST_F(ScreenReader, TheKeysReachAndSwitchTheFramesSidesWhichSayWhetherTheyAreOn) {
    through_options_menu([&](OptionenDialog& view) {
        FormView& page = effects_of_each_kind(view);
        QTest::mouseClick(in(page, "Auswählen"), Qt::LeftButton);
        auto* chooser = qobject_cast<QComboBox*>(in(page, "ComboCloneEffekte"));
        ASSERT_NE(chooser, nullptr);
        choose_by_keys(chooser, chooser->itemText(2));
        FormView& frame = editor(page, "CRahmen1");
        auto* border = dynamic_cast<CRahmen&>(frame.page()).rahmen();
        ASSERT_NE(border, nullptr);
        // The boxes by their places: the four sides (bits 1 top, 2 right,
        // 4 bottom, 8 left) and the corners between them.
        enum Box { top = 0, right, bottom, left, top_right, bottom_right, bottom_left, top_left };
        auto box = [&](Box b) { return in(frame, "Position", b); };
        // Each box a check box that says whether it is on, as the frame has it.
        auto expect_told = [&](int sides, const std::set<Box>& on) {
            EXPECT_EQ(border->Position(), sides);
            for (int b = top; b <= top_left; ++b) {
                QAccessibleInterface* told = accessible(box(static_cast<Box>(b)));
                ASSERT_NE(told, nullptr);
                EXPECT_EQ(told->role(), QAccessible::CheckBox) << b;
                EXPECT_TRUE(told->state().checkable) << b;
                EXPECT_EQ(told->state().checked != 0, on.count(static_cast<Box>(b)) != 0) << b;
            }
        };
        // A new frame, all around.
        expect_told(15, {top, right, bottom, left, top_right, bottom_right, bottom_left, top_left});
        EXPECT_EQ(spoken_name(box(top_left)), "oben links");
        EXPECT_EQ(spoken_name(box(bottom)), "unten");

        // Tab from the width reaches the boxes at the top left one.
        QWidget* width = in(frame, "Breite");
        ASSERT_TRUE(width->isVisible());
        QApplication::setActiveWindow(&view);
        width->setFocus(Qt::TabFocusReason);
        for (int step = 0; step < 20 && QApplication::focusWidget() != box(top_left); ++step) {
            key_through_window(&view, Qt::Key_Tab);
            ASSERT_NE(QApplication::focusWidget(), width) << "Tab went round without reaching a side";
        }
        ASSERT_EQ(QApplication::focusWidget(), box(top_left));

        // Space switches the corner and its two sides off.
        key_through_window(&view, Qt::Key_Space);
        expect_told(2 + 4, {right, bottom, bottom_right});
        // Right goes along the row; Space switches the top on again.
        key_through_window(&view, Qt::Key_Right);
        ASSERT_EQ(QApplication::focusWidget(), box(top));
        key_through_window(&view, Qt::Key_Space);
        expect_told(1 + 2 + 4, {top, right, bottom, top_right, bottom_right});
        // Down passes the empty centre to the bottom, Up comes back.
        key_through_window(&view, Qt::Key_Down);
        ASSERT_EQ(QApplication::focusWidget(), box(bottom));
        key_through_window(&view, Qt::Key_Up);
        ASSERT_EQ(QApplication::focusWidget(), box(top));
        // Left and Right go in reading order: from the top right corner on to the left side.
        key_through_window(&view, Qt::Key_Right);
        key_through_window(&view, Qt::Key_Right);
        ASSERT_EQ(QApplication::focusWidget(), box(left));
        key_through_window(&view, Qt::Key_Return);
        expect_told(15, {top, right, bottom, left, top_right, bottom_right, bottom_left, top_left});
        // A screen reader's toggle switches one as well.
        accessible(box(right))->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QApplication::processEvents();
        expect_told(1 + 4 + 8, {top, bottom, left, bottom_left, top_left});
        // One Tab stop for the eight: Tab leaves them for the distances.
        key_through_window(&view, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), in(frame, "AbstandOben"));
    });
}

TEST_F(ScreenReader, TheMenuOfTheEffectKindsIsInTheTreeWithItsFirstKindFocusedAndOpensAtItsButtonByTheKeys) {
    const std::vector<std::string> kinds{"Textstempel", "Bildstempel", "Rahmen", "Bildeffekt"};
    ToldEvents told;
    through_options_menu([&](OptionenDialog& view) {
        click_tree_node(view, kBoxCloning);
        auto* cloning = qobject_cast<QCheckBox*>(page_widget(view, PageSlot::CClonen1, "CloneErzeugen"));
        if (!cloning->isChecked()) click_through_window(cloning, QPoint(8, cloning->height() / 2));
        click_tree_node(view, kBoxEffects);
        FormView& page = *view.page_view(PageSlot::CClonenEffekte1);
        click_through_window(in(page, "Edit"));
        auto* add = qobject_cast<QPushButton*>(in(page, "Neu"));
        ASSERT_NE(add, nullptr);
        EXPECT_EQ(accessible(add)->role(), QAccessible::ButtonMenu);
        EXPECT_EQ(spoken_name(add), "Hinzufügen ...");
        EXPECT_TRUE(accessible(add)->state().hasPopup);

        struct Opening {
            const char* how;
            bool by_keys;
            int entry;  // chosen with Down and Return, or with a click
        };
        for (const Opening& o : {Opening{"by the keys, the mouse far away", true, 1}, Opening{"by a click", false, 2}}) {
            SCOPED_TRACE(o.how);
            EXPECT_EQ(accessible(add)->childCount(), 0) << "a menu told while it is closed";
            const int before = WorkingCloneEffects().count();
            const QPoint on_button = add->mapToGlobal(add->rect().center());
            if (o.by_keys) {
                QCursor::setPos(view.screen()->geometry().bottomRight());
                QApplication::setActiveWindow(&view);
                add->setFocus(Qt::TabFocusReason);
                key_through_window(&view, Qt::Key_Space);
            } else {
                QCursor::setPos(on_button);
                click_through_window(add);
            }
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr) << "no menu open";
            // Where it opens: below the button, or at the mouse on the button.
            EXPECT_EQ(menu->geometry().topLeft(), o.by_keys ? add->mapToGlobal(QPoint(0, add->height())) : on_button);

            // In the tree: the button's child, with the four kinds, reached
            // from the dialog's top, its first kind the focused one.
            ASSERT_EQ(accessible(add)->childCount(), 1);
            QAccessibleInterface* told_menu = accessible(add)->child(0);
            ASSERT_NE(told_menu, nullptr);
            EXPECT_EQ(told_menu->object(), menu);
            EXPECT_EQ(told_menu->role(), QAccessible::PopupMenu);
            ASSERT_NE(told_menu->parent(), nullptr);
            EXPECT_EQ(told_menu->parent()->object(), add);
            EXPECT_TRUE(reaches(accessible(&view), menu));
            std::vector<std::string> entries;
            std::vector<bool> focused;
            for (int i = 0; i < told_menu->childCount(); ++i) {
                QAccessibleInterface* entry = told_menu->child(i);
                EXPECT_EQ(entry->role(), QAccessible::MenuItem);
                EXPECT_EQ(entry->parent()->object(), menu);
                EXPECT_EQ(told_menu->indexOfChild(entry), i);
                entries.push_back(entry->text(QAccessible::Name).toStdString());
                focused.push_back(entry->state().focused != 0);
            }
            EXPECT_EQ(entries, kinds);
            EXPECT_EQ(focused, (std::vector<bool>{true, false, false, false}));
            // The focus as a screen reader is told it as it moves: on the first kind.
            const ToldEvents::Event* focus = told.last(QAccessible::Focus);
            ASSERT_NE(focus, nullptr);
            EXPECT_EQ(focus->role, QAccessible::MenuItem);
            EXPECT_EQ(focus->name, kinds[0]);
            EXPECT_EQ(focus->parent, menu);

            // A kind chosen adds an effect of that kind.
            if (o.by_keys) {
                for (int step = 0; step < o.entry; ++step) key_through_window(menu, Qt::Key_Down);
                ASSERT_NE(told.last(QAccessible::Focus), nullptr);
                EXPECT_EQ(told.last(QAccessible::Focus)->name, kinds[static_cast<size_t>(o.entry)]);
                key_through_window(menu, Qt::Key_Return);
            } else {
                // The menu is a window of its own: clicked there, at the entry.
                QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, {},
                                  menu->actionGeometry(menu->actions()[o.entry]).center());
                QApplication::processEvents();
            }
            EXPECT_FALSE(menu->isVisible());
            EXPECT_EQ(accessible(add)->childCount(), 0);
            ASSERT_EQ(WorkingCloneEffects().count(), before + 1);
            const auto added = WorkingCloneEffects().item(before + 1);
            EXPECT_TRUE(o.entry == 1 ? std::dynamic_pointer_cast<CImageStamp>(added) != nullptr
                                     : std::dynamic_pointer_cast<CBorder>(added) != nullptr);
        }
    });
}

TEST_F(ScreenReader, TheStatusLineTellsTheChoiceAndTheRunsProgressAndTheRunsEndIsAnnounced) {
    ToldEvents told;
    // The status line as a screen reader finds it in the window's tree: a
    // status bar that holds a progress bar called as the line reads.
    QAccessibleInterface* status = accessible(window().statuszeile());
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->role(), QAccessible::StatusBar);
    EXPECT_EQ(status->text(QAccessible::Name).toStdString(), "Statuszeile");
    QAccessibleInterface* line = accessible(window().gesamtfortschritt());
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(reaches(accessible(&window()), window().gesamtfortschritt()));
    EXPECT_TRUE(reaches(status, window().gesamtfortschritt()));
    EXPECT_EQ(line->role(), QAccessible::ProgressBar);
    const std::string chosen = "3 Verzeichnisse mit 8 Bildern";
    EXPECT_EQ(line->text(QAccessible::Name).toStdString(), chosen);
    ASSERT_NE(line->valueInterface(), nullptr);
    // Between runs it shows no progress, and has none to tell.
    auto expect_no_progress = [&] {
        EXPECT_EQ(line->valueInterface()->currentValue().toInt(), 0);
        EXPECT_EQ(line->valueInterface()->maximumValue().toInt(), 0);
    };
    expect_no_progress();

    // During the run: "Bilder: NN% von ..." with the pictures made as its
    // value, and as the pages follow, "Seiten: NN% von ...".
    std::string during;
    int value = -1;
    int maximum = -1;
    QTimer* timer = once_during_run(&window(), 3, [&] {
        during = line->text(QAccessible::Name).toStdString();
        value = line->valueInterface()->currentValue().toInt();
        maximum = line->valueInterface()->maximumValue().toInt();
    });
    QTest::mouseClick(window().startknopf(), Qt::LeftButton);
    delete timer;
    ASSERT_FALSE(during.empty()) << "the run was not seen";
    EXPECT_EQ(maximum, 8);
    EXPECT_GE(value, 2);
    EXPECT_LE(value, maximum);
    const std::string counted = std::to_string(prozentzahl(value, maximum)) + "% von 3 Verzeichnissen mit 8 Bildern";
    EXPECT_TRUE(during == "Bilder: " + counted || during == "Seiten: " + counted) << during;
    // The changes were told as they came: the pictures' part, then the
    // pages' from nothing again, each saying which part it counts.
    EXPECT_GE(told.count(QAccessible::ValueChanged, window().gesamtfortschritt()), 2u);
    EXPECT_GE(told.count(QAccessible::NameChanged, window().gesamtfortschritt()), 2u);
    std::vector<std::string> parts;
    for (const ToldEvents::Event& e : told.events) {
        if (e.type != QAccessible::NameChanged || e.object != window().gesamtfortschritt() ||
            e.name.find('%') == std::string::npos)
            continue;
        const std::string part = e.name.substr(0, e.name.find(' '));
        // Before the count begins, nothing is counted yet.
        if (parts.empty() && part == "0%") continue;
        EXPECT_TRUE(part == "Bilder:" || part == "Seiten:") << e.name;
        if (parts.empty() || parts.back() != part) parts.push_back(part);
    }
    EXPECT_EQ(parts, (std::vector<std::string>{"Bilder:", "Seiten:"}));

    // The end: the line tells the choice again, and the end is announced
    // with where the gallery's first page is, once the window is idle.
    wait_until([&] { return window().ansage()->isVisible(); });
    EXPECT_EQ(line->text(QAccessible::Name).toStdString(), chosen);
    // The bar is cleared at the run's end: no run stands at 0 of 8.
    expect_no_progress();
    const std::string first_page = laufergebnis().Browserseite;
    ASSERT_FALSE(first_page.empty());
    const std::string notice = "Der Lauf ist beendet. Die erste Seite der Galerie: " + first_page;
    const ToldEvents::Event* shown = told.last(QAccessible::ObjectShow);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->object, window().ansage());
    EXPECT_EQ(shown->role, QAccessible::Notification);
    EXPECT_EQ(shown->name, notice);
    EXPECT_TRUE(reaches(accessible(&window()), window().ansage()));
    EXPECT_EQ(accessible(window().ansage())->text(QAccessible::Name).toStdString(), notice);

    // The next run takes the notice away, and its end says it anew.
    const size_t before = told.events.size();
    QTest::mouseClick(window().startknopf(), Qt::LeftButton);
    wait_until([&] { return window().ansage()->isVisible(); });
    std::vector<QAccessible::Event> notices;
    for (size_t i = before; i < told.events.size(); ++i)
        if (told.events[i].object == window().ansage()) notices.push_back(told.events[i].type);
    EXPECT_NE(std::find(notices.begin(), notices.end(), QAccessible::ObjectHide), notices.end());
    EXPECT_EQ(notices.back(), QAccessible::ObjectShow);
}

TEST_F(ScreenReader, TheRecentListIsInTheTreeBelowItsArrowWithItsFirstFolderFocused) {
    const fs::path other = tmp.path() / "other";
    fs::create_directories(other);
    choose_base(other);
    choose_base(base);
    QApplication::setActiveWindow(&window());
    QToolButton* arrow = window().zuletzt_pfeil();
    EXPECT_EQ(accessible(arrow)->role(), QAccessible::ButtonMenu);
    EXPECT_EQ(spoken_name(arrow), "Zuletzt benutzte Basisverzeichnisse");
    EXPECT_TRUE(accessible(arrow)->state().hasPopup);
    ToldEvents told;
    struct Opening {
        const char* how;
        QWidget* control;
        Qt::Key key;
    };
    for (const Opening& o : {Opening{"Down on the folder button", window().basiswahl(), Qt::Key_Down},
                             Opening{"Space on the arrow", arrow, Qt::Key_Space}}) {
        SCOPED_TRACE(o.how);
        EXPECT_EQ(accessible(arrow)->childCount(), 0) << "a list told while it is closed";
        const std::vector<std::string> listed = model().zuletzt;
        ASSERT_GE(listed.size(), 2u);
        o.control->setFocus(Qt::TabFocusReason);
        key_through_window(&window(), o.key);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_EQ(menu, window().zuletzt_menue()) << "the list did not open";
        // Below the folder button, as the pair's drop-down.
        QToolButton* folder_button = window().basiswahl();
        EXPECT_EQ(menu->geometry().topLeft(), folder_button->mapToGlobal(QPoint(0, folder_button->height())));

        // In the tree: the arrow's child, with the folders, reached from the
        // window's top, the first folder the focused one.
        ASSERT_EQ(accessible(arrow)->childCount(), 1);
        QAccessibleInterface* told_menu = accessible(arrow)->child(0);
        ASSERT_NE(told_menu, nullptr);
        EXPECT_EQ(told_menu->object(), menu);
        EXPECT_EQ(told_menu->role(), QAccessible::PopupMenu);
        EXPECT_TRUE(reaches(accessible(&window()), menu));
        std::vector<std::string> entries;
        std::vector<bool> focused;
        for (int i = 0; i < told_menu->childCount(); ++i) {
            QAccessibleInterface* entry = told_menu->child(i);
            EXPECT_EQ(entry->role(), QAccessible::MenuItem);
            entries.push_back(entry->text(QAccessible::Name).toStdString());
            focused.push_back(entry->state().focused != 0);
        }
        EXPECT_EQ(entries, listed);
        std::vector<bool> first_only(listed.size(), false);
        first_only[0] = true;
        EXPECT_EQ(focused, first_only);
        const ToldEvents::Event* focus = told.last(QAccessible::Focus);
        ASSERT_NE(focus, nullptr);
        EXPECT_EQ(focus->role, QAccessible::MenuItem);
        EXPECT_EQ(focus->name, listed[0]);
        EXPECT_EQ(focus->parent, menu);

        // Return takes the folder the list opened on.
        key_through_window(menu, Qt::Key_Return);
        EXPECT_FALSE(menu->isVisible());
        EXPECT_EQ(model().basisverzeichnis, listed[0]);
        EXPECT_EQ(accessible(arrow)->childCount(), 0);
    }
}

TEST_F(ScreenReader, TheControlImageIsACheckBoxThatSaysWhetherItIsOn) {
    ToldEvents told;
    gui::ControlPictureBox* box = window().kontrollbildbox();
    QAccessibleInterface* shown = accessible(box);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->role(), QAccessible::CheckBox);
    EXPECT_TRUE(shown->state().checkable);
    const bool on = model().kontrollbild;
    EXPECT_EQ(shown->state().checked != 0, on);
    // Space switches it, as a click does; a screen reader's toggle as well.
    box->setFocus(Qt::TabFocusReason);
    key_through_window(&window(), Qt::Key_Space);
    EXPECT_EQ(model().kontrollbild, !on);
    EXPECT_EQ(shown->state().checked != 0, !on);
    EXPECT_EQ(told.count(QAccessible::StateChanged, box), 1u) << "the change was not told";
    shown->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QApplication::processEvents();
    EXPECT_EQ(model().kontrollbild, on);
    EXPECT_EQ(shown->state().checked != 0, on);
}

// A run's picture made on a worker that, once its turn has come (the run's
// thread then waits for it), goes on working until a screen reader's
// questions were answered meanwhile, or until it has spent 20 s of its own
// processor time (a machine busy with other work does not shorten that).
class HeldPicture : public ZNImageRunPicture {
public:
    bool DoIt(ErrorInfo& error) override {
        TurnGate* gate = current_turn_gate();
        if (gate != nullptr && !held.exchange(true) && gate->wait_for_turn()) {
            holding = true;
            const double start = thread_seconds();
            while (answered_while_held < kAnswers && thread_seconds() - start < 20) {
            }
            holding = false;
        }
        return ZNImageRunPicture::DoIt(error);
    }

    static double thread_seconds() {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
    }

    static constexpr int kAnswers = 3;
    static inline std::atomic<bool> held{false};
    static inline std::atomic<bool> holding{false};
    static inline std::atomic<int> answered_while_held{0};
};

TEST_F(ScreenReader, TheWindowAnswersAScreenReaderWhileTheRunWaitsForAPicture) {
    ASSERT_GT(worker_count(), 0u) << "no worker threads to take pictures ahead";
    // Every picture that can be is taken ahead on the workers.
    env.set("GALVORA_SERIAL", "0");
    HeldPicture::held = false;
    HeldPicture::answered_while_held = 0;
    set_run_picture_factory([] { return std::make_shared<HeldPicture>(); });

    // A screen reader's questions come over the message bus, which hands
    // each to the window's thread as an event; each walks the whole
    // accessibility tree of the main window, one after the other.
    std::mutex mutex;
    std::condition_variable answered;
    bool asked = false;
    bool run_over = false;
    int walks = 0;
    std::vector<std::string> names;
    std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* told) {
        names.push_back(told->text(QAccessible::Name).toStdString());
        for (int i = 0; i < told->childCount(); ++i)
            if (QAccessibleInterface* child = told->child(i)) walk(child);
    };
    std::thread reader([&] {
        std::unique_lock<std::mutex> lock(mutex);
        while (!run_over) {
            asked = true;
            gui::later_on_window_thread([&] {
                const bool while_held = HeldPicture::holding;
                names.clear();
                walk(accessible(&window()));
                std::lock_guard<std::mutex> answer(mutex);
                ++walks;
                if (while_held) ++HeldPicture::answered_while_held;
                asked = false;
                answered.notify_all();
            });
            answered.wait(lock, [&] { return !asked; });
        }
    });
    QTest::mouseClick(window().startknopf(), Qt::LeftButton);
    {
        std::lock_guard<std::mutex> lock(mutex);
        run_over = true;
    }
    // The last question is answered before the reader goes.
    wait_until([&] {
        std::lock_guard<std::mutex> lock(mutex);
        return !asked;
    });
    reader.join();
    set_run_picture_factory(nullptr);

    EXPECT_FALSE(out.empty() || files_below(out).empty());
    ASSERT_TRUE(HeldPicture::held) << "no picture was made on a worker";
    EXPECT_GE(HeldPicture::answered_while_held, HeldPicture::kAnswers)
        << walks << " questions answered, none while the run waited for its picture";
    EXPECT_NE(std::find(names.begin(), names.end(), "Meldungen des Laufs"), names.end());
}

// A screen reader walking the main window's accessibility tree as a client
// of the message bus does: each question (a node's name, role, state and
// children) is handed to the window's thread as an event of its own, and the
// next is asked once the answer is in. Nodes are held by their ids, so a
// widget the run takes away meanwhile ends its branch.
class BusReader {
public:
    explicit BusReader(QWidget& window) : window_(window) {}

    // When a walk's questions were answered.
    struct When {
        bool during = true;    // all with a run going
        bool scanning = true;  // all before it made its first picture
    };
    // One walk of the whole tree from the reader's thread; how many nodes
    // it met.
    int walk(When& when) {
        when = When{};
        QAccessible::Id root = 0;
        ask([&] { root = QAccessible::uniqueId(QAccessible::queryAccessibleInterface(&window_)); }, when);
        std::vector<QAccessible::Id> open{root};
        int nodes = 0;
        while (!open.empty()) {
            const QAccessible::Id id = open.back();
            open.pop_back();
            ask(
                [&] {
                    QAccessibleInterface* node = QAccessible::accessibleInterface(id);
                    if (node == nullptr) return;
                    ++nodes;
                    names_.push_back(node->text(QAccessible::Name).toStdString());
                    (void)node->role();
                    (void)node->state();
                    for (int i = 0; i < node->childCount(); ++i)
                        if (QAccessibleInterface* child = node->child(i)) open.push_back(QAccessible::uniqueId(child));
                },
                when);
        }
        return nodes;
    }
    bool heard(const std::string& name) const { return std::find(names_.begin(), names_.end(), name) != names_.end(); }

private:
    template <class Question>
    void ask(Question question, When& when) {
        gui::on_window_thread([&] {
            if (!startdialog().RunInProgress) when.during = false;
            if (const Laufstand run = laufzustand(); run.aktiv || run.BildNummerGesamt > 0) when.scanning = false;
            question();
        });
    }

    QWidget& window_;
    std::vector<std::string> names_;
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// While a run makes its pictures and pages, even clones whose stamps run
// scripts, a screen reader's walk of the main window takes about as long as
// one in an idle window: the run works on a thread of its own. The bound is
// generous (the run's threads share the processors with the window's); a
// window that looks at its events only between a run's steps takes a
// hundred times as long. The shipped gallery (a stamp whose text a script
// gives, pages made by scripts) and album, over 40 pictures, so that a run
// lasts several walks, and a profile whose oracle takes a while.
TEST_F(ScreenReader, AWalkOfTheWindowDuringARunTakesAboutAsLongAsOneWhenIdle) {
    stop();
    for (const PhotoSet& set : photo_sets())
        for (const std::string& file : set.files)
            for (int copy = 1; copy <= 4; ++copy) {
                const fs::path source = base / set.directory / fs::path(file).filename();
                fs::copy_file(source, base / set.directory /
                                          (source.stem().string() + "-" + std::to_string(copy) + ".jpg"));
            }
    // And a profile of the user's own whose oracle's script takes a while
    // over each picture before the run makes any.
    const std::string oracle = "IMAGE_ORACLE=i = 0; while (i < 5000) i = i + 1; return @TRUE;\r\n";
    for (const std::string profile : {"gallery-english", "album", kProfile}) {
        SCOPED_TRACE(profile);
        stop();
        if (profile == kProfile) {
            write_profile(oracle);
        } else {
            registry_schreiben("LastSession", "profile", profile);
        }
        const fs::path gallery = profile == kProfile ? out : base / profile;
        ASSERT_EQ(start(), kExitDone);
        choose_base(base);
        ASSERT_EQ(aktuelles_profil()->Name(), profile);
        QApplication::setActiveWindow(&window());

        BusReader reader(window());
        using Clock = std::chrono::steady_clock;
        auto seconds_of = [&](BusReader::When& when, int& nodes) {
            const Clock::time_point begin = Clock::now();
            nodes = reader.walk(when);
            return std::chrono::duration<double>(Clock::now() - begin).count();
        };
        std::vector<double> idle;
        std::vector<double> running;
        int idle_nodes = 0;
        std::atomic<bool> run_over{false};
        bool clicked = false;
        std::atomic<bool> joined{false};
        std::thread walker([&] {
            BusReader::When when;
            int nodes = 0;
            for (int i = 0; i < 5; ++i) {
                idle.push_back(seconds_of(when, nodes));
                idle_nodes = nodes;
            }
            // The start is pressed once the idle walks are done; the click
            // returns when the run is over.
            gui::later_on_window_thread([&] {
                QTest::mouseClick(window().startknopf(), Qt::LeftButton);
                clicked = true;
            });
            while (!run_over) {
                const double seconds = seconds_of(when, nodes);
                // With the oracle, the walks while it chooses the pictures.
                if (when.during && (profile != kProfile || when.scanning)) running.push_back(seconds);
            }
            joined = true;
            gui::later_on_window_thread([] {});
        });
        wait_until([&] { return clicked; });
        run_over = true;
        // The reader's last questions are answered before it goes.
        wait_until([&] { return joined.load(); });
        walker.join();

        EXPECT_GE(files_below(gallery).size(), 40u) << "the gallery was not made";
        EXPECT_GT(idle_nodes, 20);
        EXPECT_TRUE(reader.heard("Meldungen des Laufs"));
        ASSERT_FALSE(running.empty()) << "no walk answered whole while the run went (with the oracle: while it chose)";
        const double ratio = median(running) / median(idle);
        std::cout << profile << ": a walk of " << idle_nodes << " nodes, idle " << median(idle) * 1000
                  << (profile == kProfile ? " ms, while its oracle chose " : " ms, during the run ")
                  << median(running) * 1000 << " ms (" << running.size()
                  << " walks), ratio " << ratio << "\n";
        EXPECT_LE(ratio, 8.0) << "idle " << median(idle) << " s, during the run " << median(running) << " s";
    }
}

}  // namespace
}  // namespace galvora::testing
