// The windows' frames as the user sees them: the splitter moves both ways
// at the size of a first start, a wider window gives the log box its share,
// the framed boxes keep all four borders at any desktop scale (the laptop
// runs of these tests draw at 120 dpi and scaled by 1.5), and the options
// dialog opens centred over the main window on the main window's screen at
// every opening, also on a real X server under a window manager (the
// x_server run), which frames a window only once it is shown.
#include <QImage>
#include <algorithm>
#include <optional>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <QWindow>

#include "app/main_window_layout.h"
#include "gui/control_picture_box.h"
#include "gui/options/effect_page_views.h"
#include "gui/options_view_support.h"
#include "gui/splitter_bar.h"
#include "gui/window_test_support.h"
#include "options/options_dialog.h"

namespace galvora::testing {
namespace {

constexpr int kBoxEffects = 13;

class Frames : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        start_over_base();
        QApplication::setActiveWindow(&window());
    }

    void drag_splitter(int by) {
        QTest::mousePress(window().splitter(), Qt::LeftButton, {}, QPoint(0, 10));
        QTest::mouseMove(window().splitter(), QPoint(by, 10));
        QTest::mouseRelease(window().splitter(), Qt::LeftButton, {}, QPoint(by, 10));
        QApplication::processEvents();
    }
};

// The sides of a framed box that show a border line in the window's own
// picture: at the middle of each side, within two device pixels of the
// box's edge, a pixel darker than both the window around the box and the
// box's inside. Left, top, right, bottom.
std::vector<bool> bordered_sides(QWidget& window, QWidget& box) {
    const QImage shot = window.grab().toImage();
    const double ratio = shot.devicePixelRatio();
    const QRect r(box.mapTo(&window, QPoint(0, 0)), box.size());
    auto at = [&](double x, double y) {
        const QPoint p(static_cast<int>(x * ratio), static_cast<int>(y * ratio));
        return shot.rect().contains(p) ? qGray(shot.pixel(p)) : 255;
    };
    // Across each side: the pixels from outside the box in.
    auto side = [&](double x, double y, double dx, double dy) {
        const int outside = at(x - 4 * dx, y - 4 * dy);
        const int inside = at(x + 6 * dx, y + 6 * dy);
        for (int step = -2; step <= 2; ++step) {
            const QPoint p(static_cast<int>(x * ratio) + step * static_cast<int>(dx),
                           static_cast<int>(y * ratio) + step * static_cast<int>(dy));
            if (!shot.rect().contains(p)) continue;
            const int grey = qGray(shot.pixel(p));
            if (grey + 16 < outside && grey + 16 < inside) return true;
        }
        return false;
    };
    const double mx = r.left() + r.width() / 2.0;
    const double my = r.top() + r.height() / 2.0;
    return {side(r.left(), my, 1, 0), side(mx, r.top(), 0, 1), side(r.left() + r.width() - 1.0 / ratio, my, -1, 0),
            side(mx, r.top() + r.height() - 1.0 / ratio, 0, -1)};
}

TEST_F(Frames, TheSplitterMovesBothWaysAtTheFirstStartsSize) {
    ASSERT_EQ(window().width(), model().layout.mindestbreite);
    const int tree = window().baum()->width();
    const int log = window().logging()->width();
    drag_splitter(-40);
    EXPECT_EQ(window().baum()->width(), tree - 40);
    EXPECT_EQ(window().logging()->width(), log + 40);
    drag_splitter(80);
    EXPECT_EQ(window().baum()->width(), tree + 40);
    EXPECT_EQ(window().logging()->width(), log - 40);
    // Each part keeps room for what it shows: the tree for its names, the
    // status area for the start button and the control image.
    drag_splitter(1000);
    EXPECT_GE(window().logging()->width(), window().kontrollbildbox()->width());
    EXPECT_GE(window().logging()->width(), window().startknopf()->width());
    drag_splitter(-2000);
    EXPECT_GE(window().baum()->width(), entwurf::kBaumbreite / 2);
    EXPECT_LT(window().baum()->width(), tree);
}

TEST_F(Frames, AWiderWindowWidensTheLogBoxAsWellAsTheTree) {
    const int tree = window().baum()->width();
    const int log = window().logging()->width();
    const int status = log + entwurf::kRand;
    const int wider = window().screen()->availableGeometry().width() - 40;
    ASSERT_GT(wider, window().width() + 100);
    window().resize(wider, window().height());
    QApplication::processEvents();
    const int grown = window().baum()->width() - tree + window().logging()->width() - log;
    EXPECT_EQ(grown, wider - model().layout.mindestbreite);
    // Both take their share, as they stood: the splitter keeps its place in proportion.
    EXPECT_NEAR(static_cast<double>(window().logging()->width() - log) / grown,
                static_cast<double>(status) / (tree + status), 0.02);
    EXPECT_GT(window().logging()->width(), log + grown / 3);
}

TEST_F(Frames, FramedBoxesKeepAllFourBorders) {
    const std::vector<bool> all{true, true, true, true};
    EXPECT_EQ(bordered_sides(window(), *window().baum()), all) << "the directory tree";
    EXPECT_EQ(bordered_sides(window(), *window().logging()), all) << "the log box";
    through_options_menu([&](OptionenDialog& view) {
        EXPECT_EQ(bordered_sides(view, *view.tree()), all) << "the page tree";
        click_tree_node(view, kBoxEffects);
        FormView& page = *view.page_view(PageSlot::CClonenEffekte1);
        QTest::mouseClick(page.widget_of(page.page().control("Edit")), Qt::LeftButton);
        QWidget* list = page.widget_of(page.page().control("ListViewCloneEffekte"));
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(list->isVisible());
        EXPECT_EQ(bordered_sides(view, *list), all) << "the effect list";
    });
}

// Under a window manager (the x_server run) a window is framed a moment after
// it is shown, and moved where it was asked to go a moment after it is moved:
// waits until the window's frame stands where the window manager put it. A
// window shown again reports the frame of its last showing until it is
// mapped again (exposed), and on a busy machine the frame a moment after
// framing need not hold the inside yet (a frame of a few pixels was seen):
// the frame counts once it holds the inside, with its title bar above it.
void wait_for_frame(QWidget& window, const QWidget& framed_like, std::optional<QPoint> at = std::nullopt) {
    if (framed_like.frameGeometry() == framed_like.geometry()) return;
    EXPECT_TRUE(wait_until([&] {
        const QRect frame = window.frameGeometry();
        const QRect inside = window.geometry();
        const bool framed = frame.contains(inside) && frame.top() < inside.top();
        return window.windowHandle() != nullptr && window.windowHandle()->isExposed() && framed &&
               (!at || frame.topLeft() == *at);
    }));
}

TEST_F(Frames, TheOptionsDialogOpensOverTheMainWindowOnItsScreen) {
    wait_for_frame(window(), window());
    // The main window at the lower right of its screen.
    const QRect area = window().screen()->availableGeometry();
    const QPoint corner(area.right() + 1 - window().frameGeometry().width(),
                        area.bottom() + 1 - window().frameGeometry().height());
    window().move(corner);
    QApplication::processEvents();
    wait_for_frame(window(), window(), corner);
    const QRect main = window().frameGeometry();
    for (int opening = 0; opening < 2; ++opening) {
        through_options_menu([&](OptionenDialog& view) {
            wait_for_frame(view, window());
            const QRect dialog = view.frameGeometry();
            EXPECT_TRUE(area.contains(dialog)) << "opening " << opening;
            // Centred over the main window, as far as the screen lets it.
            const int x = std::clamp(main.center().x() - dialog.width() / 2, area.left(), area.right() + 1 - dialog.width());
            const int y = std::clamp(main.center().y() - dialog.height() / 2, area.top(), area.bottom() + 1 - dialog.height());
            EXPECT_NEAR(dialog.left(), x, 1) << "opening " << opening;
            EXPECT_NEAR(dialog.top(), y, 1) << "opening " << opening;
        });
    }
}

}  // namespace
}  // namespace galvora::testing
