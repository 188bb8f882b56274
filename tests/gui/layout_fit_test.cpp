// Every window of the program in German and in English, at the desktop's
// default font and at the larger ones many desktops set: no caption of a
// label, check box, option button or button is wider than its widget, no
// control reaches past what holds it, and no two visible controls lie on top
// of each other. The windows are the main window, the about box, the small
// dialogs and the options dialog with every page, in every state that shows
// other controls (cloning off and on, each picture format, each frame kind
// and each picture effect), which keeps the width it opened with whatever
// a page shows.
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSizeGrip>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "foundation/registry.h"
#include "gui/about_box_view.h"
#include "gui/options/effect_page_views.h"
#include "gui/dialog_states.h"
#include "gui/options_view_support.h"
#include "gui/small_dialog_views.h"
#include "gui/window_test_support.h"
#include "options/options_dialog.h"
#include "profile/script_modules.h"

namespace galvora::testing {
namespace {

// The widgets whose children are their own parts (a combo box's list, a
// scroll area's bars), not controls a window places.
bool places_no_controls(const QWidget* widget) {
    return qobject_cast<const QAbstractScrollArea*>(widget) != nullptr && qobject_cast<const QScrollArea*>(widget) == nullptr;
}
bool is_part_of_another(const QWidget* widget) {
    for (const QWidget* w = widget->parentWidget(); w != nullptr && !w->isWindow(); w = w->parentWidget())
        if (places_no_controls(w) || qobject_cast<const QComboBox*>(w) != nullptr ||
            qobject_cast<const QAbstractSpinBox*>(w) != nullptr)
            return true;
    return false;
}

QString name_of(const QWidget* widget) {
    QString path;
    for (const QWidget* w = widget; w != nullptr && !w->isWindow(); w = w->parentWidget())
        path = (w->objectName().isEmpty() ? QString(w->metaObject()->className()) : w->objectName()) +
               (path.isEmpty() ? "" : "/" + path);
    return path;
}

// A caption as it shows: an access key's mark ("&" before its letter) is no
// character of it, and "&&" shows one "&".
QString without_access_key(const QString& caption) {
    QString shown;
    for (int i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == '&' && i + 1 < caption.size()) ++i;
        shown += caption.at(i);
    }
    return shown;
}

// The width a control's caption needs, with the box or indicator beside it;
// `text` receives the caption as it shows.
int needed_width(const QWidget* widget, QString& text) {
    const QFontMetrics metrics = widget->fontMetrics();
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        // A label that names a field marks its access key.
        text = label->buddy() != nullptr ? without_access_key(label->text()) : label->text();
        if (text.isEmpty() || label->wordWrap() || label->textFormat() == Qt::RichText ||
            (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text)))
            return 0;
        int widest = 0;
        for (const QString& line : text.split('\n')) widest = std::max(widest, metrics.horizontalAdvance(line));
        return widest + 2 * label->margin() + 2 * label->frameWidth() + std::max(0, label->indent());
    }
    if (const auto* push = qobject_cast<const QPushButton*>(widget)) {
        text = without_access_key(push->text());
        if (text.isEmpty()) return 0;
        // The caption and the button's frame on both sides.
        const int frame = widget->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, widget);
        const int icon = push->icon().isNull() ? 0 : push->iconSize().width() + 4;
        return metrics.horizontalAdvance(text) + icon + 2 * frame + 4;
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        text = without_access_key(button->text());
        if (text.isEmpty()) return 0;
        return button->sizeHint().width();
    }
    if (const auto* group = qobject_cast<const QGroupBox*>(widget)) {
        text = without_access_key(group->title());
        if (text.isEmpty()) return 0;
        return metrics.horizontalAdvance(text) + 2 * metrics.averageCharWidth();
    }
    return 0;
}

// What is wrong with the layout of a shown window: captions cut off and
// controls on top of each other.
std::vector<std::string> layout_faults(QWidget& window, const std::string& where) {
    std::vector<std::string> faults;
    auto fault = [&](const QString& what) { faults.push_back(where + ": " + what.toStdString()); };
    const QList<QWidget*> all = window.findChildren<QWidget*>();
    for (QWidget* widget : all) {
        if (widget->isWindow() || !widget->isVisible() || is_part_of_another(widget)) continue;
        QString text;
        const int needed = needed_width(widget, text);
        if (needed > widget->width())
            fault(QString("%1 \"%2\" needs %3 px, has %4").arg(name_of(widget), text).arg(needed).arg(widget->width()));
        // The parts a widget shows lie inside it: a control reaching past the
        // edge of what holds it is cut off there.
        QWidget* parent = widget->parentWidget();
        if (parent != nullptr && !parent->isWindow() && !qobject_cast<QScrollArea*>(parent) &&
            parent->objectName() != "qt_scrollarea_viewport" && !parent->rect().contains(widget->geometry()))
            fault(QString("%1 (%2,%3 %4x%5) reaches past %6 (%7x%8)")
                      .arg(name_of(widget))
                      .arg(widget->x())
                      .arg(widget->y())
                      .arg(widget->width())
                      .arg(widget->height())
                      .arg(name_of(parent))
                      .arg(parent->width())
                      .arg(parent->height()));
    }
    for (QWidget* parent : all + QList<QWidget*>{&window}) {
        if (!parent->isVisible() || places_no_controls(parent) || is_part_of_another(parent) ||
            qobject_cast<QComboBox*>(parent) != nullptr)
            continue;
        std::vector<QWidget*> shown;
        for (QObject* child : parent->children()) {
            auto* widget = qobject_cast<QWidget*>(child);
            // The size grip lies over the window's corner by its nature.
            if (widget != nullptr && !widget->isWindow() && widget->isVisible() && !widget->geometry().isEmpty() &&
                qobject_cast<QSizeGrip*>(widget) == nullptr)
                shown.push_back(widget);
        }
        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t j = i + 1; j < shown.size(); ++j)
                if (shown[i]->geometry().intersects(shown[j]->geometry()))
                    fault(QString("%1 lies on %2").arg(name_of(shown[i]), name_of(shown[j])));
    }
    return faults;
}

void expect_fits(QWidget& window, const std::string& where) {
    QApplication::processEvents();
    for (const std::string& fault : layout_faults(window, where)) ADD_FAILURE() << fault;
}

// The main window over the test photos with a profile that makes no clones
// (the clone settings are first shown off), in one language.
class WindowsInOneLanguage : public WindowTest {
protected:
    void open(const char* language) {
        registry_schreiben("Administration", "language", language);
        make_base();
        write_file(tmp.path() / "data" / "galvora" / "profiles" / (kProfile + std::string(".qvp")),
                   "VERSION=2.11.02\r\nDIR_LEVEL=1\r\nGENERATE_CLONES=0\r\nCLONE_PATH=" + out.string() + "\r\n");
        registry_schreiben("LastSession", "profile", kProfile);
        registry_schreiben("LastSession", "profilelastselection", "1");
        ASSERT_EQ(start(), kExitDone);
        choose_base(base);
    }

};

// A language, and the desktop's font size in points (0: the platform's own
// font, which the offscreen platform takes from fontconfig).
struct Desktop {
    const char* language;
    int points;
};

class LayoutFit : public WindowsInOneLanguage, public ::testing::WithParamInterface<Desktop> {
protected:
    void SetUp() override {
        WindowsInOneLanguage::SetUp();
        if (GetParam().points > 0) {
            QFont font = QApplication::font();
            font.setPointSize(GetParam().points);
            QApplication::setFont(font);
        }
        open(GetParam().language);
    }

    void TearDown() override {
        WindowsInOneLanguage::TearDown();
        QApplication::setFont(platform_font_);
    }

    bool english() const { return GetParam().language == std::string("en"); }
    std::string where(const std::string& what) {
        return std::string(GetParam().language) + " " + std::to_string(QApplication::font().pointSize()) + " pt, " +
               what;
    }

    const QFont platform_font_ = QApplication::font();
};

TEST_P(LayoutFit, TheMainWindowTheAboutBoxAndTheSmallDialogs) {
    ASSERT_EQ(window().startknopf()->text().toStdString(), english() ? "Start" : "starten");
    expect_fits(window(), where("main window"));
    bool shown = false;
    with_modal_dialog(
        [&](QWidget* dialog) {
            shown = true;
            expect_fits(*dialog, where("about box"));
            QTest::keyClick(dialog, Qt::Key_Escape);
        },
        [this] { window().menue_info()->trigger(); });
    EXPECT_TRUE(shown);

    ZNModule modules;
    ProfilNeuDialog profile(&window());
    ModulNeuDialog module(&window(), modules);
    DateiartenDialog types(&window(), kSetBmpExt);
    EingabeDialog input(&window(), "Wie heißt du?", "Bob", "Frage");
    for (QDialog* dialog : std::initializer_list<QDialog*>{&profile, &module, &types, &input}) {
        dialog->show();
        expect_fits(*dialog, where(dialog->objectName().toStdString()));
        dialog->hide();
    }
}

TEST_P(LayoutFit, EveryPageOfTheOptionsDialogInEveryState) {
    through_options_menu([&](OptionenDialog& view) {
        ASSERT_EQ(qobject_cast<QPushButton*>(view.widget("Abbrechen"))->text().toStdString(),
                  english() ? "&Cancel" : "&Abbrechen");
        // The dialog keeps the width it opened with, whatever a page shows.
        const int width = view.width();
        every_state(view, [&](const std::string& what) {
            expect_fits(view, where(what));
            EXPECT_EQ(view.width(), width) << where(what);
        });
    });
}

// The captions the windows show, by state and by widget: what a user reads.
using Captions = std::map<std::string, std::string>;

void record_captions(QWidget& window, const std::string& what, Captions& captions) {
    QApplication::processEvents();
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (widget->isWindow() || !widget->isVisible() || is_part_of_another(widget)) continue;
        QString text;
        needed_width(widget, text);
        if (!text.isEmpty()) captions[what + " | " + name_of(widget).toStdString()] = text.toStdString();
    }
}

// Captions that read the same in English and in German: numbers and
// percentages, file types and names, markup, addresses, and these words.
bool reads_alike(const std::string& caption) {
    static const std::set<std::string> words = {
        "Bytes", "Diffusion", "Ellipse", "Email:", "Galvora", "HTML", "LZW", "Name", "Navigation", "OK", "Offset",
        "Position", "Sigma", "Text", "Thumbnails", "Update?", "X", "Y", "ZIP", "ZantoScript", "normal", "x",
        "bmp", "emf, wmf", "gif", "jpg", "pcd", "pcx", "png", "psd", "raw", "tga", "tif"};
    static const std::regex data(R"([^A-Za-z]*|<.*|.*(©|@|://).*|Version [0-9.]+|clone_[0-9]+)");
    return words.count(caption) > 0 || std::regex_match(caption, data);
}

class EnglishWindows : public WindowsInOneLanguage {
protected:
    // The captions of the main window, the about box, the options dialog in
    // every state and the small dialogs, in one language.
    Captions captions_in(const char* language) {
        Captions captions;
        open(language);
        record_captions(window(), "main window", captions);
        with_modal_dialog(
            [&](QWidget* dialog) {
                record_captions(*dialog, "about box", captions);
                QTest::keyClick(dialog, Qt::Key_Escape);
            },
            [this] { window().menue_info()->trigger(); });
        through_options_menu([&](OptionenDialog& view) {
            every_state(view, [&](const std::string& what) { record_captions(view, what, captions); });
        });
        {
            ZNModule modules;
            ProfilNeuDialog profile(&window());
            ModulNeuDialog module(&window(), modules);
            DateiartenDialog types(&window(), kSetBmpExt);
            for (QDialog* dialog : std::initializer_list<QDialog*>{&profile, &module, &types}) {
                dialog->show();
                record_captions(*dialog, dialog->objectName().toStdString(), captions);
                dialog->hide();
            }
        }
        stop();
        return captions;
    }
};

// Every caption of the English windows is English: none shows the German
// caption the same control shows in German, but for the words both
// languages write alike (a control without a text of the language files
// keeps its German design caption in every language).
TEST_F(EnglishWindows, ShowNoGermanCaption) {
    const Captions german = captions_in("de");
    const Captions english = captions_in("en");
    ASSERT_GT(english.size(), 500u);
    for (const auto& [where, caption] : english) {
        const auto found = german.find(where);
        if (found != german.end() && found->second == caption && !reads_alike(caption))
            ADD_FAILURE() << where << ": \"" << caption << "\" in both languages";
    }
}

// The main window and the options dialog on the screen they open on (the
// tests run on a laptop's 1366 x 768 screen at a 120-dpi desktop font and
// scaled by 1.5 as well): the window's frame lies within the screen's free
// area, OK and Cancel stay within the dialog, and a page that needs more room
// than the dialog has scrolls instead of growing the dialog past the screen.
class ScreenFit : public WindowsInOneLanguage, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        WindowsInOneLanguage::SetUp();
        open(GetParam());
    }
    void expect_on_screen(const QWidget& window, const std::string& what) {
        const QRect room = window.screen()->availableGeometry();
        EXPECT_TRUE(room.contains(window.frameGeometry()))
            << GetParam() << " " << what << ": the window at " << window.frameGeometry().x() << ","
            << window.frameGeometry().y() << " " << window.frameGeometry().width() << "x"
            << window.frameGeometry().height() << ", the screen's free area " << room.width() << "x" << room.height();
    }
};

TEST_P(ScreenFit, TheWindowsFitTheScreenTheyOpenOn) {
    expect_on_screen(window(), "main window");
    expect_fits(window(), std::string(GetParam()) + " main window");
    through_options_menu([&](OptionenDialog& view) {
        every_state(view, [&](const std::string& what) {
            const std::string where = std::string(GetParam()) + " " + what;
            expect_fits(view, where);
            expect_on_screen(view, what);
            // A page larger than its box scrolls to its every edge.
            for (ScrollBox* box : view.findChildren<ScrollBox*>()) {
                if (!box->isVisible()) continue;
                QWidget* holder = box->holder();
                EXPECT_TRUE(holder->rect().contains(holder->childrenRect()))
                    << where << ": " << name_of(box).toStdString() << " does not hold all its controls";
                EXPECT_GE(box->verticalScrollBar()->maximum(), holder->height() - box->viewport()->height()) << where;
                EXPECT_GE(box->horizontalScrollBar()->maximum(), holder->width() - box->viewport()->width()) << where;
            }
            for (const char* button : {"OK", "Abbrechen"}) {
                QWidget* widget = view.widget(button);
                ASSERT_NE(widget, nullptr);
                EXPECT_TRUE(widget->isVisible()) << where << ": " << button;
                EXPECT_TRUE(view.rect().contains(QRect(widget->mapTo(&view, QPoint(0, 0)), widget->size())))
                    << where << ": " << button << " lies outside the dialog";
            }
        });
    });
}

// A page that needs more room than the dialog has on a small screen scrolls
// in its box: every control out of view comes into view when the Tab key
// reaches it (the file filter page, whose editor and its button lie lowest,
// and a text stamp's editor under the effect list, the widest page).
using TallPage = ScreenFit;

// Presses Tab from `start` (given the focus) through the controls of a page
// shown in `box` until every control of `controls` that lay out of view has
// been reached: each must then be in view (as much of it as the box can
// show). A control that keeps the Tab key (a script editor) ends the walk.
void tab_through(OptionenDialog& view, ScrollBox& box, const std::vector<QWidget*>& controls, QWidget* start,
                 const std::string& what) {
    auto in_view = [&](QWidget* widget) {
        const QRect place(widget->mapTo(box.viewport(), QPoint(0, 0)), widget->size());
        const QRect shown = place & box.viewport()->rect();
        return shown.width() >= std::min(place.width(), box.viewport()->width()) &&
               shown.height() >= std::min(place.height(), box.viewport()->height());
    };
    // Of a group of parts (the cells of a grid of places) Tab reaches one,
    // the arrow keys the others.
    std::set<QWidget*> hidden;
    for (QWidget* widget : controls)
        if (widget->isVisible() && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus) && !in_view(widget))
            hidden.insert(widget);
    const size_t out_of_view = hidden.size();
    start->setFocus(Qt::OtherFocusReason);
    for (int step = 0; step < 60 && !hidden.empty(); ++step) {
        QWidget* before = QApplication::focusWidget();
        QTest::keyClick(before, Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        // A list that drops down as it takes the focus is closed with Esc.
        if (focus->window() != &view) {
            QTest::keyClick(focus, Qt::Key_Escape);
            focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr);
        }
        if (box.holder()->isAncestorOf(focus)) {
            EXPECT_TRUE(in_view(focus)) << what << ": " << name_of(focus).toStdString() << " is out of view after "
                                        << step + 1 << " Tabs";
            hidden.erase(focus);
        }
        if (focus == before) {
            const auto kept = std::find(controls.begin(), controls.end(), focus);
            for (auto after = kept; after != controls.end(); ++after) hidden.erase(*after);
        }
    }
    EXPECT_TRUE(hidden.empty()) << what << ": " << hidden.size() << " of " << out_of_view
                                << " controls out of view were never reached";
}

TEST_P(TallPage, TheTabKeyScrollsToEachControlItReaches) {
    through_options_menu([&](OptionenDialog& view) {
        auto box_of = [&](int b) { return qobject_cast<ScrollBox*>(view.form().widget_of(view.model().box(b))); };
        click_tree_node(view, 0);
        FormView& filter = *view.page_view(PageSlot::CDateifilter1);
        ASSERT_NE(box_of(0), nullptr);
        QApplication::processEvents();
        tab_through(view, *box_of(0), filter.focus_chain(), widget_in(filter, "bild_art", 0), "file filter");

        click_tree_node(view, kBoxCloning);
        click(widget_in<QCheckBox>(*view.page_view(PageSlot::CClonen1), "CloneErzeugen"));
        click_tree_node(view, kBoxEffects);
        FormView& page = *view.page_view(PageSlot::CClonenEffekte1);
        QTest::mouseClick(widget_in<QPushButton>(page, "Edit"), Qt::LeftButton);
        auto* menu = dynamic_cast<PopupMenu*>(page.widget_of(page.page().control("pEffektMenü")));
        ASSERT_NE(menu, nullptr);
        QTest::mouseClick(widget_in<QPushButton>(page, "Neu"), Qt::LeftButton);
        menu->menu()->actions()[0]->trigger();
        menu->menu()->hide();
        QApplication::processEvents();
        QApplication::setActiveWindow(&view);
        QTest::mouseClick(widget_in<QPushButton>(page, "Auswählen"), Qt::LeftButton);
        auto* editor = dynamic_cast<NestedPageView*>(page.widget_of(page.page().control("CTextStempel1")));
        ASSERT_NE(editor, nullptr);
        ASSERT_NE(box_of(kBoxEffects), nullptr);
        QApplication::processEvents();
        tab_through(view, *box_of(kBoxEffects), editor->form().focus_chain(), widget_in(editor->form(), "StempelText"),
                    "text stamp");
    });
}

INSTANTIATE_TEST_SUITE_P(Languages, TallPage, ::testing::Values("de", "en"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

INSTANTIATE_TEST_SUITE_P(Languages, ScreenFit, ::testing::Values("de", "en"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

INSTANTIATE_TEST_SUITE_P(Desktops, LayoutFit,
                         ::testing::Values(Desktop{"de", 0}, Desktop{"en", 0}, Desktop{"de", 10}, Desktop{"en", 10},
                                           Desktop{"de", 11}, Desktop{"en", 11}, Desktop{"de", 12},
                                           Desktop{"en", 12}),
                         [](const ::testing::TestParamInfo<Desktop>& info) {
                             return std::string(info.param.language) +
                                    (info.param.points > 0 ? "_" + std::to_string(info.param.points) + "pt" : "");
                         });

}  // namespace
}  // namespace galvora::testing
