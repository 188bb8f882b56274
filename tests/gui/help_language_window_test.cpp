// The help speaks the window's language: F1 in the main window and in the
// options dialog, and the Help menu, open the German pages in a German
// window and the English pages in an English one.
#include <QAction>

#include "foundation/language.h"
#include "gui/options_view_support.h"
#include "gui/window_test_support.h"
#include "options/options_dialog.h"

namespace galvora::testing {
namespace {

constexpr int kBoxHtml = 6;

struct HelpLanguage {
    const char* name;
    const char* locale;
    const char* folder;  // below help/; "" for the English pages
};

void PrintTo(const HelpLanguage& c, std::ostream* out) { *out << c.name; }

class HelpInTheWindowsLanguage : public WindowTest, public ::testing::WithParamInterface<HelpLanguage> {};

TEST_P(HelpInTheWindowsLanguage, F1AndTheMenuOpenThePagesOfTheLanguage) {
    const HelpLanguage& c = GetParam();
    env.set("LC_ALL", c.locale);
    start_over_base();
    QApplication::setActiveWindow(&window());
    const fs::path help = fs::path(GALVORA_BIN_DIR) / "help" / c.folder;
    auto page = [&](const char* name) { return "file://" + (help / name).string(); };

    QTest::keyClick(&window(), Qt::Key_F1);
    window().menue_hilfe()->trigger();
    through_options_menu([](OptionenDialog& view) {
        click_tree_node(view, kBoxHtml);
        QTest::keyClick(view.tree(), Qt::Key_F1);
    });
    EXPECT_EQ(opened_pages,
              (std::vector<std::string>{page("main-window.html"), page("index.html"), page("options-html.html")}));
    for (const test::ShownBox& box : messages.boxes) ADD_FAILURE() << "message: " << box.text;
}

INSTANTIATE_TEST_SUITE_P(Languages, HelpInTheWindowsLanguage,
                         ::testing::Values(HelpLanguage{"German", "C.UTF-8", "de"},
                                           HelpLanguage{"English", "en_GB.UTF-8", ""}),
                         [](const ::testing::TestParamInfo<HelpLanguage>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace galvora::testing
