// The template editor's page mock-ups worked as a user works them: a click
// of the mouse (sent to the dialog's window at the part's place, so it
// reaches whatever lies on top there, as a real one does) shows the template
// of the part under it, the page body's only where no part lies; the keys
// reach every part (Tab into the mock-up, the arrows between its parts in the
// order they are drawn, wherever the settings put the navigation strip,
// Enter or Space for the template); a screen reader names each part by its
// description and hears it as a button, which its press action presses,
// told of the keys rather than of the mouse.
#include <QAccessible>
#include <QLabel>
#include <QPlainTextEdit>

#include <optional>
#include <set>
#include <tuple>

#include "gui/options_window_support.h"
#include "options/editor_text.h"

namespace galvora::testing {
namespace {

// A mock-up as the settings show it, how many of its page's templates it
// shows no part of (the links the simple strip leaves out), and where it
// matters, the templates in the order their parts are drawn from the top.
struct Mockup {
    const char* name;
    int box;
    std::vector<std::pair<Setting, std::string>> settings;
    size_t not_shown = 0;
    std::vector<int> drawn = {};
};

// The picture page's templates from its head to its footer (176 to 194),
// with the navigation strip's (180 to 190) moved to stand before `before`.
std::vector<int> picture_page_with_strip_before(int before, std::vector<int> strip) {
    std::vector<int> order;
    for (int entry = 176; entry <= 194; ++entry) {
        if (entry == before) order.insert(order.end(), strip.begin(), strip.end());
        if (entry < 180 || entry > 190) order.push_back(entry);
    }
    return order;
}
const std::vector<int> kExtendedStrip{180, 181, 182, 183, 184, 185, 186, 187, 188, 189, 190};

const Mockup kMockups[] = {
    {"StartPage", kBoxFrameLayout, {{kSetGenerateFrame, "1"}}},
    {"IndexPage", kBoxIndexLayout, {{kSetGenerateIndex, "1"}, {kSetHtmlIndexGroup, "1"}}},
    {"ThumbnailPageExtendedStrip", kBoxThumbLayout, {{kSetNavExtended, "1"}, {kSetRefPos, "32"}}},
    {"ThumbnailPageSimpleStrip", kBoxThumbLayout, {{kSetNavExtended, "0"}, {kSetRefPos, "4"}}, 6},
    {"PicturePageExtendedStrip", kBoxPicLayout, {{kSetHtmlBildNavExtended, "1"}, {kSetHtmlBildRefPos, "16"}}, 0,
     picture_page_with_strip_before(193, kExtendedStrip)},
    {"PicturePageSimpleStrip", kBoxPicLayout, {{kSetHtmlBildNavExtended, "0"}, {kSetHtmlBildRefPos, "32"}}, 8,
     picture_page_with_strip_before(194, {184, 185, 186})},
    // As the built-in profile has it: the strip above the picture's title.
    {"PicturePageStripAboveThePicture", kBoxPicLayout, {{kSetHtmlBildNavExtended, "1"}, {kSetHtmlBildRefPos, "4"}}, 0,
     picture_page_with_strip_before(191, kExtendedStrip)},
};

void PrintTo(const Mockup& mockup, std::ostream* out) { *out << mockup.name; }

// One part of a mock-up: its widget and the entry it stands for.
struct Part {
    QWidget* widget;
    std::string id;
    Setting entry;
};

class PageMockups : public OptionsWindow, public ::testing::WithParamInterface<Mockup> {
protected:
    void SetUp() override {
        OptionsWindow::SetUp();
        load(GetParam().settings);
    }

    // The parts the mock-up shows, every member of an array.
    static std::vector<Part> shown_parts(OptionenDialog& view, int box) {
        std::vector<Part> parts;
        for (const TemplateElement& element : template_elements()) {
            if (element.box != box) continue;
            for (const char* name : {element.control, element.second_control}) {
                if (name == nullptr) continue;
                for (const auto& control : view.model().all_controls()) {
                    if (control->name() != name) continue;
                    QWidget* widget = view.widget(name, control->index());
                    if (widget != nullptr && widget->isVisible()) parts.push_back({widget, control->id(), element.entry});
                }
            }
        }
        return parts;
    }

    // A point of the dialog's window where the part itself lies on top, so
    // that a click there reaches it and no other part; none when the part is
    // covered all over.
    static std::optional<QPoint> on_top(QWidget* part) {
        QWidget* window = part->window();
        for (int y = 1; y < part->height() - 1; y += 2)
            for (int x = 1; x < part->width() - 1; x += 2) {
                const QPoint at = part->mapTo(window, QPoint(x, y));
                if (window->childAt(at) == part) return at;
            }
        return std::nullopt;
    }

    // What a screen reader calls the widget.
    static std::string spoken_name(QWidget* widget) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        return accessible != nullptr ? accessible->text(QAccessible::Name).toStdString() : std::string();
    }

    static std::string shown_description(OptionenDialog& view) {
        return qobject_cast<QLabel*>(view.widget("Tag_Info_Bezeichnung"))->text().toStdString();
    }
    static std::string shown_template(OptionenDialog& view) {
        return qobject_cast<QPlainTextEdit*>(view.widget("Tag_Input"))->toPlainText().toStdString();
    }
    // The editor shows the part's template and description.
    static void expect_shown(OptionenDialog& view, const Part& part, const char* how) {
        const std::tuple<int, std::string, std::string> shown{view.model().editor().TagIndex,
                                                              shown_description(view), shown_template(view)};
        EXPECT_EQ(shown, std::make_tuple(static_cast<int>(part.entry), TemplateEditor::description(part.entry),
                                         editor_text(profilwert(part.entry))))
            << how << " " << part.id;
    }

    // Another entry of the same page than the part's, so a choice shows.
    static Setting other_than(const Part& part, const std::vector<Part>& parts) {
        for (const Part& other : parts)
            if (other.entry != part.entry) return other.entry;
        return kSetVersion;
    }

    static void press(OptionenDialog& view, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(view.windowHandle(), key, modifiers);
        QApplication::processEvents();
    }
    static QWidget* focus() { return QApplication::focusWidget(); }
};

TEST_P(PageMockups, AClickShowsTheTemplateOfThePartUnderTheMouse) {
    std::set<Setting> shown;
    open_and([&](OptionenDialog& view) {
        click_tree_node(view, GetParam().box);
        ASSERT_EQ(view.model().sichtbare_box(), GetParam().box);
        const std::vector<Part> parts = shown_parts(view, GetParam().box);
        ASSERT_GE(parts.size(), 3u);
        for (const Part& part : parts) {
            const std::optional<QPoint> at = on_top(part.widget);
            if (!at) {
                ADD_FAILURE() << part.id << " is covered all over";
                continue;
            }
            view.model().editor().TagWaehlen(other_than(part, parts));
            QTest::mouseClick(view.windowHandle(), Qt::LeftButton, {}, *at);
            expect_shown(view, part, "click on");
            EXPECT_EQ(spoken_name(part.widget), TemplateEditor::description(part.entry)) << part.id;
            shown.insert(part.entry);
        }
    });
    // Every template of the page but those the mock-up leaves out.
    size_t of_page = 0;
    for (const TemplateElement& element : template_elements()) of_page += element.box == GetParam().box ? 1 : 0;
    EXPECT_EQ(shown.size() + GetParam().not_shown, of_page);
}

TEST_P(PageMockups, TheKeysReachEveryPartAndEnterOrSpaceShowsItsTemplate) {
    std::vector<Part> parts;
    std::vector<QWidget*> walked;
    open_and([&](OptionenDialog& view) {
        click_tree_node(view, GetParam().box);
        parts = shown_parts(view, GetParam().box);
        ASSERT_GE(parts.size(), 3u);
        auto part_of = [&](QWidget* widget) -> const Part* {
            for (const Part& part : parts)
                if (part.widget == widget) return &part;
            return nullptr;
        };
        // Showing the page shows its head's template and puts the keys into the editor.
        QWidget* input = view.widget("Tag_Input");
        ASSERT_EQ(focus(), input);
        // Shift+Tab from the editor enters the mock-up at the part shown,
        // again goes on to the page tree; Tab from the tree enters the
        // mock-up there too, and Tab again leaves it for the editor.
        press(view, Qt::Key_Backtab);
        const Part* entered = part_of(focus());
        ASSERT_NE(entered, nullptr) << "Shift+Tab went to " << (focus() ? focus()->objectName().toStdString() : "nothing");
        EXPECT_EQ(entered->entry, view.model().editor().TagIndex);
        press(view, Qt::Key_Backtab);
        EXPECT_EQ(focus(), view.tree());
        press(view, Qt::Key_Tab);
        EXPECT_EQ(focus(), entered->widget);
        press(view, Qt::Key_Tab);
        EXPECT_EQ(focus(), input);
        press(view, Qt::Key_Backtab);

        // Home, then the arrows to the right pass every part once, and stop at the last.
        press(view, Qt::Key_Home);
        for (size_t step = 0; step <= parts.size(); ++step) {
            if (part_of(focus()) == nullptr) break;
            if (!walked.empty() && walked.back() == focus()) break;
            walked.push_back(focus());
            press(view, step % 2 == 0 ? Qt::Key_Right : Qt::Key_Down);
        }
        ASSERT_EQ(std::set<QWidget*>(walked.begin(), walked.end()).size(), walked.size());
        ASSERT_EQ(walked.size(), parts.size());
        // They go from part to part as the page is drawn, from the top.
        if (!GetParam().drawn.empty()) {
            std::vector<int> entries;
            for (QWidget* widget : walked) entries.push_back(static_cast<int>(part_of(widget)->entry));
            EXPECT_EQ(entries, GetParam().drawn);
        }
        press(view, Qt::Key_Left);
        EXPECT_EQ(focus(), walked[walked.size() - 2]);
        press(view, Qt::Key_End);
        EXPECT_EQ(focus(), walked.back());

        // Each part a button for a screen reader, whose description says the
        // keys (the tool tip says the mouse); its press shows the template.
        for (QWidget* widget : walked) {
            QAccessibleInterface* told = QAccessible::queryAccessibleInterface(widget);
            ASSERT_NE(told, nullptr);
            EXPECT_EQ(told->role(), QAccessible::PushButton) << part_of(widget)->id;
            EXPECT_EQ(told->text(QAccessible::Description).toStdString(),
                      "Leertaste oder Eingabetaste bearbeitet diesen Teil, die Pfeiltasten gehen zu den anderen "
                      "Teilen der Seite")
                << part_of(widget)->id;
        }
        const Part& pressed = *part_of(walked.front());
        view.model().editor().TagWaehlen(other_than(pressed, parts));
        QAccessibleInterface* told = QAccessible::queryAccessibleInterface(pressed.widget);
        ASSERT_NE(told->actionInterface(), nullptr);
        told->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QApplication::processEvents();
        expect_shown(view, pressed, "press action on");
        walked.back()->setFocus(Qt::OtherFocusReason);

        // Enter or Space on each part, from the last back to the first:
        // its template shows with the keys in the editor (two parts side
        // by side may stand for one template), and Shift+Tab goes back to
        // that very part.
        for (size_t i = walked.size(); i-- > 0;) {
            const Part& part = *part_of(walked[i]);
            ASSERT_EQ(focus(), part.widget) << part.id;
            press(view, i % 2 == 0 ? Qt::Key_Return : Qt::Key_Space);
            expect_shown(view, part, "key on");
            EXPECT_EQ(focus(), input) << part.id;
            press(view, Qt::Key_Backtab);
            EXPECT_EQ(focus(), part.widget) << part.id;
            if (i > 0) press(view, Qt::Key_Up);
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Pages, PageMockups, ::testing::ValuesIn(kMockups),
                         [](const ::testing::TestParamInfo<Mockup>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace galvora::testing
