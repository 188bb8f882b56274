// The largest file size of the clones, as the user sets it on the Clones
// page in either language: ticked, the line's box shows its whole number
// (the caret goes from its first digit to its last without the text
// scrolling), beside the line's text and before its unit, none over
// another, all within the JPEG options; a longer number typed in widens the
// box as far as it needs.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include <string>

#include "gui/options_view_support.h"
#include "gui/window_input.h"
#include "gui/window_test_support.h"
#include "options/options_dialog.h"
#include "profile/settings_table.h"

namespace galvora::testing {
namespace {

constexpr int kBoxCloning = 12;

// Whether a line box shows its whole text: the caret at the text's end
// stands as far from the caret at its start as the text is wide, inside
// the box, and going back to the start scrolls nothing.
int caret_x(QLineEdit* box) { return box->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x(); }

void expect_whole_text(QLineEdit* box) {
    ASSERT_NE(box, nullptr);
    const QString text = box->text();
    box->home(false);
    const int start = caret_x(box);
    box->end(false);
    const int end = caret_x(box);
    box->home(false);
    EXPECT_EQ(caret_x(box), start) << text.toStdString();
    EXPECT_EQ(end - start, box->fontMetrics().horizontalAdvance(text)) << text.toStdString() << " cut off";
    EXPECT_LT(end, box->width()) << text.toStdString();
}

QRect in_dialog(QWidget* widget, QWidget& dialog) { return QRect(widget->mapTo(&dialog, QPoint(0, 0)), widget->size()); }

class LargestFileSize : public WindowTest {};

TEST_F(LargestFileSize, TheTickedBoxShowsItsWholeNumberBesideItsTextAndUnitInBothLanguages) {
    for (const char* language : {"de", "en"}) {
        SCOPED_TRACE(language);
        stop();
        registry_schreiben("Administration", "language", language);
        start_over_base();
        through_options_menu([&](OptionenDialog& view) {
            click_tree_node(view, kBoxCloning);
            auto* largest = qobject_cast<QCheckBox*>(page_widget(view, PageSlot::CClonen1, "CloneMaxSize"));
            ASSERT_NE(largest, nullptr);
            ASSERT_FALSE(largest->isChecked());
            click_through_window(largest);
            ASSERT_TRUE(largest->isChecked());
            auto* line = qobject_cast<QLabel*>(page_widget(view, PageSlot::CClonen1, "CloneMaxSizeText"));
            auto* bytes = qobject_cast<QLineEdit*>(page_widget(view, PageSlot::CClonen1, "CloneMaxSizeBytes"));
            QWidget* unit = page_widget(view, PageSlot::CClonen1, "Label", 49);
            QWidget* options = page_widget(view, PageSlot::CClonen1, "FrameJPGOptionen");
            ASSERT_TRUE(line != nullptr && bytes != nullptr && unit != nullptr && options != nullptr);
            ASSERT_TRUE(bytes->isVisible());
            ASSERT_TRUE(unit->isVisible());
            EXPECT_EQ(bytes->text().toStdString(), profilwert(kSetCloneMaxsizebytes));
            EXPECT_EQ(bytes->text(), "100000");
            expect_whole_text(bytes);

            // In a row: the text whole, the box, the unit; within the options.
            const QRect text_at = in_dialog(line, view);
            const QRect box_at = in_dialog(bytes, view);
            const QRect unit_at = in_dialog(unit, view);
            QString shown = line->text();
            shown.remove('&');  // the access key's mark
            EXPECT_GE(line->width(), line->fontMetrics().horizontalAdvance(shown)) << shown.toStdString();
            EXPECT_LE(text_at.right(), box_at.left());
            EXPECT_LE(box_at.right(), unit_at.left());
            EXPECT_TRUE(in_dialog(options, view).contains(unit_at));

            // A longer number widens the box; the unit moves along. The box
            // is the next stop of Tab after the tick, at the end of its number.
            key_through_window(&view, Qt::Key_Tab);
            ASSERT_TRUE(bytes->hasFocus());
            key_through_window(&view, Qt::Key_End);
            type_through_window(&view, "00");
            EXPECT_EQ(profilwert(kSetCloneMaxsizebytes), "10000000");
            expect_whole_text(bytes);
            EXPECT_LE(in_dialog(bytes, view).right(), in_dialog(unit, view).left());
        });
    }
}

}  // namespace
}  // namespace galvora::testing
