// What the windows draw where their parts meet, in German and in English: a
// frame's controls start below its caption and the line under it (the
// picture format options of the clone settings); the syntax test of a page
// with a script editor stands in the row of OK and Cancel, clear of the
// editor; and during a run the folder bar lies on the row of the folder
// being made in the row's own colour, so the row is one band.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTimer>

#include "foundation/registry.h"
#include "generation/run_state.h"
#include "gui/options_view_support.h"
#include "gui/progress_bar_widget.h"
#include "gui/window_test_support.h"
#include "options/options_dialog.h"

namespace galvora::testing {
namespace {

constexpr int kBoxFileFilter = 0;
constexpr int kBoxScripts = 11;
constexpr int kBoxCloning = 12;
constexpr int kBoxInclude = 17;

class Drawing : public WindowTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        registry_schreiben("Administration", "language", GetParam());
        start_over_base();
        QApplication::setActiveWindow(&window());
    }

    // A widget's place in its window.
    static QRect in_window(const QWidget* widget) {
        return QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
    }

    // The rows a frame's caption takes, down to the line drawn under it.
    static QRect caption_of(const QGroupBox& frame) {
        QStyleOptionGroupBox option;
        option.initFrom(&frame);
        option.text = frame.title();
        option.textAlignment = frame.alignment();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        option.lineWidth = 1;
        return frame.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &frame);
    }
};

TEST_P(Drawing, TheFormatOptionsOfTheCloneSettingsStartBelowTheirFramesCaption) {
    through_options_menu([&](OptionenDialog& view) {
        click_tree_node(view, kBoxCloning);
        auto* frame = qobject_cast<QGroupBox*>(page_widget(view, PageSlot::CClonen1, "FrameBildtypOptionen"));
        auto* formats = qobject_cast<QComboBox*>(page_widget(view, PageSlot::CClonen1, "BildtypOptionen"));
        ASSERT_NE(frame, nullptr);
        ASSERT_NE(formats, nullptr);
        ASSERT_TRUE(formats->isEnabled());
        // Each format's options (JPEG with its quality frame, TIFF), and the
        // quality frame with the largest file size set, which renames it.
        for (const char* format : {"TIF", "JPG"}) {
            choose_by_keys(formats, format);
            const QRect caption = caption_of(*frame);
            int shown = 0;
            for (const QWidget* inside : frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (!inside->isVisible()) continue;
                ++shown;
                EXPECT_GT(inside->y(), caption.bottom())
                    << format << ": " << inside->objectName().toStdString() << " lies in the rows of \""
                    << frame->title().toStdString() << "\"";
            }
            EXPECT_EQ(shown, 2) << format;
        }
        auto* quality = qobject_cast<QGroupBox*>(page_widget(view, PageSlot::CClonen1, "FrameQuality"));
        ASSERT_NE(quality, nullptr);
        ASSERT_TRUE(quality->isVisible());
        EXPECT_GT(quality->mapTo(frame, QPoint(0, 0)).y(), caption_of(*frame).bottom());
    });
}

TEST_P(Drawing, TheSyntaxTestOfAScriptEditorStandsInTheRowOfOKAndCancel) {
    through_options_menu([&](OptionenDialog& view) {
        const QRect ok = in_window(view.widget("OK"));
        for (int box : {kBoxScripts, kBoxInclude, kBoxFileFilter}) {
            click_tree_node(view, box);
            QApplication::processEvents();
            const QPushButton* test = nullptr;
            for (const QPushButton* button : view.findChildren<QPushButton*>("SyntaxTest"))
                if (button->isVisible()) test = button;
            const QPlainTextEdit* editor = nullptr;
            for (const QPlainTextEdit* edit : view.findChildren<QPlainTextEdit*>("Modul_Inhalt"))
                if (edit->isVisible()) editor = edit;
            ASSERT_NE(test, nullptr) << "page " << box;
            ASSERT_NE(editor, nullptr) << "page " << box;
            const QRect button = in_window(test);
            EXPECT_EQ(button.top(), ok.top()) << "page " << box;
            EXPECT_EQ(button.height(), ok.height()) << "page " << box;
            // Clear of the editor, by as much as the editor of a page layout.
            EXPECT_GE(button.top() - (in_window(editor).bottom() + 1), 8) << "page " << box;
        }
    });
}

TEST_P(Drawing, DuringARunTheFolderBarLiesOnItsRowInTheRowsColour) {
    // Whenever the run lets the window draw, the row of the folder being made
    // and the bar placed on it have the same colour beside the bar's text and
    // progress: the row's at its right end, right of the bar, and the bar's
    // at its own right end.
    struct Seen {
        QRgb row;
        QRgb bar;
    };
    std::vector<Seen> seen;
    QTreeWidget* tree = window().baum();
    QWidget* bar = window().pfadfortschritt();
    QTimer* timer = new QTimer(&window());
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, [&] {
        const QList<QTreeWidgetItem*> chosen = tree->selectedItems();
        QTreeWidgetItem* current = chosen.size() == 1 ? chosen[0] : nullptr;
        if (!laufzustand().aktiv || current == nullptr || bar->width() < 20) return;
        const QRect row = tree->visualItemRect(current);
        if (!row.intersects(bar->geometry())) return;
        // Right of the progress made so far only.
        const int x = bar->width() - 2;
        for (const Balkenstueck& piece : model().pfadfortschritt.stuecke())
            if (piece.bis >= x) return;
        const QImage drawn = tree->viewport()->grab().toImage();
        const QImage on_row = bar->grab().toImage();
        const double ratio = drawn.devicePixelRatio();
        const int right = std::max(bar->geometry().right() + 4, tree->viewport()->width() - 3);
        seen.push_back({drawn.pixel(static_cast<int>(right * ratio), static_cast<int>(row.center().y() * ratio)),
                        on_row.pixel(static_cast<int>(x * on_row.devicePixelRatio()),
                                     static_cast<int>(on_row.height() / 2))});
    });
    timer->start();
    QTest::mouseClick(window().startknopf(), Qt::LeftButton);
    delete timer;
    ASSERT_FALSE(seen.empty());
    for (const Seen& s : seen)
        EXPECT_EQ(QColor(s.bar).name().toStdString(), QColor(s.row).name().toStdString());
}

INSTANTIATE_TEST_SUITE_P(Languages, Drawing, ::testing::Values("de", "en"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
}  // namespace galvora::testing
