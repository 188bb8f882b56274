// The options dialog's window, driven as the user drives it: opened through
// the entry the main window's Options menu calls, a setting changed through
// a page's widget or the template editor, OK or Cancel, and then a real run
// over pictures on disk. Also the keyboard, and screenshots of the four
// template mock-ups written into the build folder.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "options_window_support.h"

namespace galvora::testing {
namespace {

TEST_F(OptionsWindow, PageWidgetAndOkReachTheNextRun) {
    const bool ok = open_and([](OptionenDialog& view) {
        click_tree_node(view, 6);
        ASSERT_EQ(view.model().sichtbare_box(), 6);
        auto* base_name = qobject_cast<QLineEdit*>(page_widget(view, PageSlot::CHTML1, "htmlpath_base"));
        ASSERT_NE(base_name, nullptr);
        ASSERT_TRUE(base_name->isVisible());
        QTest::mouseClick(base_name, Qt::LeftButton);
        base_name->selectAll();
        QTest::keyClicks(base_name, "galerie");
        QTest::mouseClick(view.widget("OK"), Qt::LeftButton);
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(geladene_Profileinstellungen()[kSetHtmlBase].value, "galerie");
    EXPECT_TRUE(TreeRebuildRequested);
    run();
    EXPECT_NE(pages_below(base / "galerie").find("bild1"), std::string::npos);
    EXPECT_FALSE(fs::exists(base / "html"));
}

TEST_F(OptionsWindow, TemplateEditAndOkByKeyboardReachTheNextRun) {
    const bool ok = open_and([](OptionenDialog& view) {
        click_tree_node(view, kBoxThumbLayout);
        ASSERT_TRUE(view.widget("Tag_Input")->isVisible());
        // A click on the title bar of the mock-up chooses the page title's template.
        QTest::mouseClick(view.widget("HTML_thumb_SD_html_title"), Qt::LeftButton);
        ASSERT_EQ(view.model().editor().TagIndex, kSetHtmlTitle);
        auto* input = qobject_cast<QPlainTextEdit*>(view.widget("Tag_Input"));
        ASSERT_EQ(QApplication::focusWidget(), input);
        input->selectAll();
        QTest::keyClicks(input, "Mein Album");
        EXPECT_EQ(view.model().control("tag_input_pos").state().caption, "Zeile 1:1, Spalte 11:10");
        // OK by its key: the text box still has the focus when OK runs.
        qobject_cast<QPushButton*>(view.widget("OK"))->click();
    });
    EXPECT_TRUE(ok);
    run();
    EXPECT_NE(pages_below(base / "html").find("<title>Mein Album</title>"), std::string::npos)
        << pages_below(base / "html");
}

TEST_F(OptionsWindow, CancelLeavesTheProfileAsItWas) {
    port.answer = ID_YES;
    const bool ok = open_and([](OptionenDialog& view) {
        click_tree_node(view, 6);
        auto* base_name = qobject_cast<QLineEdit*>(page_widget(view, PageSlot::CHTML1, "htmlpath_base"));
        QTest::mouseClick(base_name, Qt::LeftButton);
        base_name->selectAll();
        QTest::keyClicks(base_name, "verworfen");
        QTest::mouseClick(view.widget("Abbrechen"), Qt::LeftButton);
    });
    EXPECT_FALSE(ok);
    ASSERT_EQ(port.boxes.size(), 1u);
    EXPECT_EQ(port.boxes[0].text, msg("MsgProfileChangesReject", {aktuelles_profil()->Name()}));
    EXPECT_EQ(profilwert(kSetHtmlBase), "html");
    EXPECT_EQ(geladene_Profileinstellungen()[kSetHtmlBase].value, "html");
    run();
    EXPECT_NE(pages_below(base / "html").find("bild1"), std::string::npos);
    EXPECT_FALSE(fs::exists(base / "verworfen"));
}

TEST_F(OptionsWindow, TabGoesRoundThePageOkCancelAndTheTreeAndEscCancels) {
    port.answer = ID_YES;
    std::vector<QWidget*> reached;
    std::vector<QWidget*> hidden;
    std::vector<QWidget*> own;
    FormView* html_page = nullptr;
    size_t boxes_after_esc = 99;
    bool open_after_esc = true;
    const bool ok = open_and([&](OptionenDialog& view) {
        own = {view.widget("OK"), view.widget("Abbrechen"), view.tree()};
        hidden = {view.widget("Tag_Input"), view.widget("SyntaxTest")};
        html_page = view.page_view(PageSlot::CHTML1);
        click_tree_node(view, 6);
        auto* base_name = page_widget(view, PageSlot::CHTML1, "htmlpath_base");
        QTest::mouseClick(base_name, Qt::LeftButton);
        for (int i = 0; i < 40; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            reached.push_back(QApplication::focusWidget());
        }
        // An edit in the template editor, then Esc: as Cancel, it asks
        // whether to discard the change, and Yes closes the dialog.
        click_tree_node(view, kBoxThumbLayout);
        QTest::mouseClick(view.widget("Tag_Input"), Qt::LeftButton);
        QTest::keyClicks(view.widget("Tag_Input"), "x");
        QTest::keyClick(view.widget("Tag_Input"), Qt::Key_Escape);
        boxes_after_esc = port.boxes.size();
        open_after_esc = view.isVisible();
    });
    EXPECT_FALSE(ok);
    ASSERT_EQ(own.size(), 3u);
    ASSERT_NE(html_page, nullptr);
    // Past the page's last control: OK, Cancel, the tree, and into the page again.
    const auto ok_at = std::find(reached.begin(), reached.end(), own[0]);
    ASSERT_NE(ok_at, reached.end());
    ASSERT_LT(ok_at + 3, reached.end());
    EXPECT_EQ(*(ok_at + 1), own[1]);
    EXPECT_EQ(*(ok_at + 2), own[2]);
    EXPECT_TRUE(html_page->isAncestorOf(*(ok_at + 3)));
    for (QWidget* focus : reached) {
        ASSERT_NE(focus, nullptr);
        EXPECT_TRUE(html_page->isAncestorOf(focus) || std::find(own.begin(), own.end(), focus) != own.end())
            << focus->objectName().toStdString();
        for (QWidget* control : hidden) EXPECT_NE(focus, control) << control->objectName().toStdString();
    }
    EXPECT_EQ(boxes_after_esc, 1u);
    EXPECT_FALSE(open_after_esc);
    EXPECT_EQ(profilwert(kSetHtmlHead), geladene_Profileinstellungen()[kSetHtmlHead].value);
}

TEST_F(OptionsWindow, F1OpensTheShownPagesHelpTopic) {
    std::vector<int> topics;
    set_options_help_opener([&](int topic) { topics.push_back(topic); });
    open_and([](OptionenDialog& view) {
        click_tree_node(view, 6);
        QTest::keyClick(view.tree(), Qt::Key_F1);
        click_tree_node(view, kBoxIncludeFile);
        QTest::keyClick(view.tree(), Qt::Key_F1);
    });
    set_options_help_opener(nullptr);
    // The include file has a help page of its own, apart from the script modules'.
    EXPECT_EQ(topics, (std::vector<int>{1005, 1024}));
}

TEST_F(OptionsWindow, ScreenshotsOfTheFourTemplateMockups) {
    // Extended navigation above the table, the index grouped, the picture
    // page's full strip below its description.
    load({{kSetGenerateFrame, "1"},
          {kSetGenerateIndex, "1"},
          {kSetRefPos, "4"},
          {kSetNavExtended, "1"},
          {kSetHtmlIndexGroup, "1"},
          {kSetHtmlBildNavExtended, "1"},
          {kSetHtmlBildRefPos, "16"}});
    OptionenDialog view(optionen());
    view.show();
    QApplication::setActiveWindow(&view);
    const fs::path folder = fs::path(GALVORA_BUILD_DIR) / "screenshots";
    fs::create_directories(folder);
    struct Shot {
        int box;
        const char* file;
        const char* element;  // a widget the mock-up must show
    };
    for (const Shot& shot : {Shot{kBoxFrameLayout, "options_frame_page.png", "HTML_Frame_content_text"},
                             Shot{kBoxIndexLayout, "options_index_page.png", "shape_pfadgruppierung"},
                             Shot{kBoxThumbLayout, "options_thumbnail_page.png", "HTML_thumb_SD_Verweise"},
                             Shot{kBoxPicLayout, "options_picture_page.png", "HTML_BSD_Pic"}}) {
        click_tree_node(view, shot.box);
        EXPECT_EQ(view.model().sichtbare_box(), shot.box);
        EXPECT_TRUE(view.widget(shot.element)->isVisible()) << shot.file;
        EXPECT_TRUE(view.widget("Tag_Input")->isVisible());
        const QImage image = view.grab().toImage();
        ASSERT_FALSE(image.isNull());
        EXPECT_GE(image.width(), view.minimumWidth());
        EXPECT_TRUE(image.save(QString::fromStdString((folder / shot.file).string())));
        EXPECT_TRUE(fs::exists(folder / shot.file));
    }
    view.hide();
}

}  // namespace
}  // namespace galvora::testing
