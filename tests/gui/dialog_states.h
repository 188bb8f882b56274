#pragma once
// The options dialog shown in every state that shows other controls, for the
// window tests that look at every control it can show (the layout test, the
// names a screen reader is told): every page of its tree with cloning off
// and on, the clone settings and the thumbnails with each kind of size, the
// clones in each format and with a largest file size, the thumbnail frame
// filled with a colour, and one effect of each kind in its editor (an image
// stamp with its picture and a transparent colour, each frame kind, each
// picture effect).
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "gui/options/effect_page_views.h"
#include "gui/options_view_support.h"
#include "gui/window_input.h"
#include "gui/window_test_support.h"
#include "options/options_dialog.h"

namespace galvora::testing {

inline constexpr int kBoxThumbnails = 1;
inline constexpr int kBoxCloning = 12;
inline constexpr int kBoxEffects = 13;

template <class W = QWidget>
W* widget_in(FormView& form, const char* name, int index = -1) {
    auto* widget = qobject_cast<W*>(form.widget_of(form.page().control(name, index)));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

// A click on a check box or option button lands on its box, as a user's does.
inline void click(QAbstractButton* button) {
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
}

inline void choose_in(QComboBox* combo, int index) {
    ASSERT_NE(combo, nullptr);
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

// Shows every page of the dialog's tree in turn.
inline void walk_the_tree(OptionenDialog& view, const std::string& what,
                          const std::function<void(const std::string&)>& visit) {
    view.tree()->expandAll();
    std::vector<int> boxes;
    for (QTreeWidgetItem* item : view.tree()->findItems("*", Qt::MatchWildcard | Qt::MatchRecursive))
        boxes.push_back(item->data(0, Qt::UserRole).toString().mid(3).toInt());
    ASSERT_GT(boxes.size(), 15u);
    for (int box : boxes) {
        click_tree_node(view, box);
        ASSERT_EQ(view.model().sichtbare_box(), box);
        visit(what + ", page " + std::to_string(box));
    }
}

// The form view of an effect editor nested in the clone-effect page.
inline FormView& nested_editor(FormView& page, const char* name) {
    auto* nested = dynamic_cast<NestedPageView*>(page.widget_of(page.page().control(name)));
    EXPECT_NE(nested, nullptr) << name;
    return nested->form();
}

// Shows the options dialog in every state that shows other controls, from a
// profile that makes no clones; `visit` looks at each. The image stamp shows
// its options once it has a picture: `stamp_picture`, chosen in the file
// dialog, when one is given.
inline void every_state(OptionenDialog& view, const std::function<void(const std::string&)>& visit,
                        const std::filesystem::path& stamp_picture = {}) {
    walk_the_tree(view, "cloning off", visit);

    // The thumbnails with each kind of size, the frame filled with a colour.
    click_tree_node(view, kBoxThumbnails);
    FormView& thumbnails = *view.page_view(PageSlot::CThumbnails1);
    for (int side = 0; side < 4; ++side) {
        click(widget_in<QRadioButton>(thumbnails, "Seitenwahl", side));
        visit("thumbnails, size " + std::to_string(side));
    }
    auto* fill = widget_in<QCheckBox>(thumbnails, "RahmenFüllen");
    if (fill != nullptr && !fill->isChecked()) click(fill);
    visit("thumbnails, frame filled");

    // Cloning on: the sizes, with each format's options and a largest file size.
    click_tree_node(view, kBoxCloning);
    FormView& cloning = *view.page_view(PageSlot::CClonen1);
    click(widget_in<QCheckBox>(cloning, "CloneErzeugen"));
    ASSERT_TRUE(widget_in<QComboBox>(cloning, "BildtypOptionen")->isEnabled());
    for (int side = 1; side <= 4; ++side) {
        click(widget_in<QRadioButton>(cloning, "CloneSeitenwahl", side));
        visit("clone settings, size " + std::to_string(side));
    }
    for (int type : {1, 0}) {
        choose_in(widget_in<QComboBox>(cloning, "BildtypOptionen"), type);
        visit("clone settings, format " + std::to_string(type));
    }
    click(widget_in<QCheckBox>(cloning, "CloneMaxSize"));
    visit("clone settings, largest file size");
    walk_the_tree(view, "cloning on", visit);

    // One effect of each kind, each shown in its editor.
    click_tree_node(view, kBoxEffects);
    FormView& page = *view.page_view(PageSlot::CClonenEffekte1);
    QTest::mouseClick(widget_in<QPushButton>(page, "Edit"), Qt::LeftButton);
    visit("effect list");
    auto* menu = dynamic_cast<PopupMenu*>(page.widget_of(page.page().control("pEffektMenü")));
    ASSERT_NE(menu, nullptr);
    for (int entry = 0; entry < 4; ++entry) {
        QTest::mouseClick(widget_in<QPushButton>(page, "Neu"), Qt::LeftButton);
        ASSERT_TRUE(menu->menu()->isVisible());
        menu->menu()->actions()[entry]->trigger();
        menu->menu()->hide();
        QApplication::processEvents();
    }
    QApplication::setActiveWindow(&view);
    QTest::mouseClick(widget_in<QPushButton>(page, "Auswählen"), Qt::LeftButton);
    auto* chooser = widget_in<QComboBox>(page, "ComboCloneEffekte");
    ASSERT_EQ(chooser->count(), 4);
    choose_in(chooser, 0);
    visit("text stamp");
    choose_in(chooser, 1);
    visit("image stamp");
    if (!stamp_picture.empty()) {
        FormView& image = nested_editor(page, "CBildStempel1");
        const bool shown = with_modal_dialog(
            [&](QWidget* dialog) {
                auto* files = qobject_cast<QFileDialog*>(dialog);
                ASSERT_NE(files, nullptr);
                choose_in_file_dialog(files, stamp_picture);
            },
            [&] { QTest::mouseClick(widget_in<QPushButton>(image, "Bildwahl"), Qt::LeftButton); });
        ASSERT_TRUE(shown);
        QApplication::setActiveWindow(&view);
        ASSERT_TRUE(widget_in(image, "StempelBildWahl")->isVisible());
        click(widget_in<QCheckBox>(image, "StempelBildMitTransparentfarbe"));
        visit("image stamp, transparent colour");
    }
    choose_in(chooser, 2);
    FormView& frame = nested_editor(page, "CRahmen1");
    for (int kind = 0; kind < 3; ++kind) {
        click(widget_in<QRadioButton>(frame, "InnenAussen", kind));
        visit("frame kind " + std::to_string(kind));
    }
    click(widget_in<QRadioButton>(frame, "InnenAussen", 0));
    click(widget_in<QRadioButton>(frame, "RechteckigEllipse", 1));
    visit("frame, ellipse");
    choose_in(chooser, 3);
    FormView& effect = nested_editor(page, "CBildEffekte1");
    auto* kinds = widget_in<QComboBox>(effect, "BildeffektartCombo");
    for (int kind = 0; kind < kinds->count(); ++kind) {
        choose_in(kinds, kind);
        visit("picture effect " + std::to_string(kind));
    }
}

}  // namespace galvora::testing
