// Every control the user works, as a screen reader finds it in the
// accessibility tree of the real windows, has a name of its own: in the main
// window, and in the options dialog on every page in every state that shows
// other controls, in both languages. A name of its own holds a letter or a
// digit (not "<", "..." or nothing), and no other control of its kind is
// called the same, unless a screen reader tells the two apart by the groups
// (the frames) they stand in: each stands in a group, and the groups are
// called otherwise. A control Tab reaches is told as something a user
// works (a button, a box, a list), never as a text or a filler. The tables
// say what some of them and some groups are called: what a sighted user
// reads beside them, and where that is not enough, what it is.
#include <QAccessible>
#include <QLabel>

#include <map>
#include <set>

#include "gui/control_picture_box.h"
#include "gui/dialog_states.h"
#include "gui/options/form_view.h"
#include "gui/options/picture_widget.h"
#include "gui/splitter_bar.h"
#include "gui/window_test_support.h"
#include "options/options_dialog.h"

namespace galvora::testing {
namespace {

// A control as a screen reader finds it: what it is called, its kind, the
// groups it stands in (their names from the outermost in, "/" between them;
// empty outside any group), and where it is (the object names of the widget
// and those above it, for the messages).
struct Told {
    std::string name;
    QAccessible::Role role;
    std::string group;
    std::string id;  // the widget's object name: a page control's id
    std::string where;
    const QWidget* widget;
};

// The controls a user works: those the keys or a click reach, and those a
// screen reader offers to press, tick, choose, type into or slide.
bool worked(QAccessibleInterface* told, const QWidget& widget) {
    switch (told->role()) {
        case QAccessible::PushButton:
        case QAccessible::CheckBox:
        case QAccessible::RadioButton:
        case QAccessible::ComboBox:
        case QAccessible::EditableText:
        case QAccessible::Slider:
        case QAccessible::SpinBox:
            return true;
        default:
            return widget.focusPolicy() != Qt::NoFocus;
    }
}

// What a screen reader calls a control. On this desktop a combo box's own
// name is the entry it shows: it is called by what labels it.
std::string name_told(QAccessibleInterface* told) {
    if (told->role() == QAccessible::ComboBox) {
        const auto labels = told->relations(QAccessible::Label);
        return labels.empty() ? std::string() : labels.front().first->text(QAccessible::Name).toStdString();
    }
    return told->text(QAccessible::Name).toStdString();
}


std::string where(const QWidget* widget, const QWidget* top) {
    std::string path;
    for (const QWidget* w = widget; w != nullptr && w != top; w = w->parentWidget())
        if (!w->objectName().isEmpty()) path = w->objectName().toStdString() + (path.empty() ? "" : "/" + path);
    return path + " (" + widget->metaObject()->className() + ")";
}

// The controls shown in a window, walked through its accessibility tree.
void collect(QAccessibleInterface* told, const QWidget* top, const std::string& group, std::vector<Told>& found) {
    for (int i = 0; i < told->childCount(); ++i) {
        QAccessibleInterface* child = told->child(i);
        if (child == nullptr) continue;
        auto* widget = qobject_cast<QWidget*>(child->object());
        if (widget == nullptr || widget == told->object() || !widget->isVisible()) continue;
        if (worked(child, *widget))
            found.push_back({name_told(child), child->role(), group, widget->objectName().toStdString(),
                             where(widget, top), widget});
        const bool grouping = child->role() == QAccessible::Grouping;
        const std::string name = child->text(QAccessible::Name).toStdString();
        collect(child, top, grouping ? (group.empty() ? name : group + "/" + name) : group, found);
    }
}
std::vector<Told> controls_told(QWidget& window) {
    std::vector<Told> found;
    QAccessibleInterface* top = QAccessible::queryAccessibleInterface(&window);
    EXPECT_NE(top, nullptr);
    if (top != nullptr) collect(top, &window, {}, found);
    return found;
}

// A part of a page layout (a button drawn as a text or a box of the page's
// mock-up) is called as the template it edits: the parts called alike are
// one template shown in several places (the cells of a table, a box and the
// text on it), one control for a screen reader's user.
std::string one_control(const Told& t) {
    const bool part = t.role == QAccessible::PushButton && (qobject_cast<const ClickLabel*>(t.widget) != nullptr ||
                                                            qobject_cast<const PictureWidget*>(t.widget) != nullptr);
    return part ? "the template " + t.name : t.where;
}

// Each a name of its own, and a kind a user works.
void expect_names_of_their_own(const std::vector<Told>& told, const std::string& shown) {
    SCOPED_TRACE(shown);
    EXPECT_FALSE(told.empty());
    // By kind and name: the controls so called (one of each part's copies),
    // with the groups they stand in.
    std::map<std::pair<QAccessible::Role, std::string>, std::map<std::string, const Told*>> alike;
    for (const Told& t : told) {
        const QString name = QString::fromStdString(t.name);
        const bool words = std::any_of(name.begin(), name.end(), [](QChar c) { return c.isLetterOrNumber(); });
        EXPECT_TRUE(words) << t.where << " is called \"" << t.name << "\"";
        if (words) alike[{t.role, t.name}].emplace(one_control(t), &t);
        if ((t.widget->focusPolicy() & Qt::TabFocus) == 0) continue;
        for (const QAccessible::Role unworked :
             {QAccessible::StaticText, QAccessible::Client, QAccessible::NoRole, QAccessible::Graphic})
            EXPECT_NE(t.role, unworked) << t.where << " (\"" << t.name << "\") is reached by Tab but told as "
                                        << (t.role == QAccessible::StaticText ? "a text" : "a filler");
    }
    for (const auto& [kind, controls] : alike) {
        if (controls.size() < 2) continue;
        std::set<std::string> groups;
        bool told_apart = true;
        for (const auto& [one, t] : controls) told_apart = told_apart && !t->group.empty() && groups.insert(t->group).second;
        if (told_apart) continue;
        std::string all;
        for (const auto& [one, t] : controls) all += "\n  " + t->where + " in \"" + t->group + "\"";
        ADD_FAILURE() << controls.size() << " controls are called \"" << kind.second << "\":" << all;
    }
}

// What a control of the options dialog is called, by its id, in German and
// in English; each is shown in one of the states at least.
struct Called {
    const char* id;
    const char* de;
    const char* en;
    // What it is, where that is not what its widget is (no role: any).
    QAccessible::Role role = QAccessible::NoRole;
};
constexpr Called kCalled[] = {
    // The profile page's button back to the previous profile (its tool tip names that profile).
    {"ProfilVorher", "Vorheriges Profil", "Previous profile"},
    // The script modules (the profile's and the include file's).
    {"Modulliste", "Modul", "Module"},
    // The clone-effect page: the button that opens the list, and the preview.
    {"Edit", "Effektliste", "Effect list"},
    {"BeispielImage", "Vorschau", "Preview"},
    // The list's "Ok", told from the dialog's OK.
    {"Auswählen", "Effektliste: Ok", "Effect list: OK"},
    // The colour buttons, as the colour chooser they open.
    {"StempelTextFarbeButton", "Textstempel - Textfarbe festlegen", "Text stamp - choose text colour"},
    {"TextStempelHGFarbeButton", "Textstempel - Hintergrundfarbe festlegen", "Text stamp - choose background colour"},
    {"StempelTextRahmenFarbeButton", "Textstempel - Randfarbe festlegen", "Text stamp - choose outline colour"},
    {"FarbeButton", "Rahmenfarbe festlegen", "Choose frame colour"},
    {"HintergrundfarbeButton", "Hintergrundfarbe festlegen", "Choose background colour"},
    {"SchattenfarbeButton", "Schattenfarbe festlegen", "Choose shadow colour"},
    {"DuotoneFarbeButton", "Zweitonfarbe festlegen", "Choose duotone colour"},
    {"RahmenFüllfarbeButton", "Thumbnails - Rahmenfarbe festlegen", "Thumbnails - choose frame colour"},
    {"StempelBildTransparentfarbeButton", "Bildstempel - Transparentfarbe festlegen",
     "Image stamp - choose transparent colour"},
    // The sliders of the effects with one parameter, as their effect.
    {"SchärfelevelSlider", "Schärfen", "Sharpen"},
    {"GammawertSlider", "Gammakorrektur", "Gamma correction"},
    {"SättigungSlider", "Farbsättigung", "Saturation"},
    // The turns, by their angle.
    {"Drehwinkel(0)", "90° im Uhrzeigersinn", "90° clockwise"},
    {"Drehwinkel(1)", "180°", "180°"},
    {"Drehwinkel(2)", "90° gegen den Uhrzeigersinn", "90° anticlockwise"},
    // The previews of a frame picture and of an image stamp.
    {"RahmenBild", "Vorschau des Rahmenbildes", "Preview of the frame picture"},
    {"StempelBildWahl", "Vorschau des Bildstempels", "Preview of the image stamp"},
    // The size boxes, as the measure they hold.
    {"ThumbBreite", "Breite", "width"},
    {"ThumbHöhe", "Höhe", "height"},
    {"CloneLängsteSeite", "längste Seite", "longest side"},
    // The box inside the line "new page after ... lines", as what it holds.
    {"lines_per_page", "Zeilen je Seite", "Lines per page"},
    // The text stamp's two opacities, which German labels alike.
    {"StempelTextDeckkraft", "Deckkraft", "Opacity"},
    {"StempelTextHGDeckkraft", "Deckkraft des Hintergrunds", "Background opacity"},
    // The digit spinners, each a spin box where its Tab stop is.
    {"RenameZiffern", "Anzahl Ziffern der fortlaufenden Nummer", "Number of digits of the running number",
     QAccessible::SpinBox},
    {"SplitDigitCountVScroll", "Anzahl Ziffern der Seitennummer", "Number of digits of the page number",
     QAccessible::SpinBox},
    // The list editor's "Add ...", which opens the menu of the effects' kinds.
    {"Neu", "Hinzufügen ...", "Add ...", QAccessible::ButtonMenu},
};

// The group some controls stand in, by a control's id: the sorting page's
// two groups of directions, both captioned "Direction", each called after
// the order it turns.
constexpr Called kInGroup[] = {
    {"dirSortDirection(0)", "Sortierrichtung der Verzeichnisse", "Direction of the folder order"},
    {"ImageSortDirection(0)", "Sortierrichtung der Bilder", "Direction of the picture order"},
};

// The editors called as the label over them says, whatever it says: the
// template editor below a page layout as the part of the page it edits, a
// script module's text as its title (the module's content, the oracle).
constexpr std::pair<const char*, const char*> kCalledAsTheirLabel[] = {{"Tag_Input", "Tag_Info_Bezeichnung"},
                                                                       {"Modul_Inhalt", "ModulTitel"}};

struct Language {
    const char* id;
};

class ControlNames : public WindowTest, public ::testing::WithParamInterface<Language> {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        make_base();
        registry_schreiben("Administration", "language", GetParam().id);
        // Every page in the tree and every control of the renaming and the
        // pages' split; cloning is switched on by the walk through the states.
        write_file(tmp.path() / "data" / "galvora" / "profiles" / (kProfile + std::string(".qvp")),
                   "VERSION=2.11.02\r\nDIR_LEVEL=1\r\nGENERATE_CLONES=0\r\nCLONE_PATH=" + out.string() +
                       "\r\nGENERATE_FRAME=1\r\nGENERATE_INDEX=1\r\nCLONE_RENAME=1\r\nHTML_SPLIT=1\r\n");
        registry_schreiben("LastSession", "profile", kProfile);
        registry_schreiben("LastSession", "profilelastselection", "1");
        // A stamp picture beside the profile, where a profile's pictures may be read from.
        QImage green(24, 24, QImage::Format_RGB32);
        green.fill(QColor(0, 255, 0));
        ASSERT_TRUE(green.save(QString::fromStdString(logo.string()), "PNG"));
        ASSERT_EQ(start(), kExitDone);
        choose_base(base);
        QApplication::setActiveWindow(&window());
    }

    bool english() const { return GetParam().id == std::string("en"); }

    const fs::path logo = tmp.path() / "data" / "galvora" / "profiles" / "logo.png";
};

TEST_P(ControlNames, EveryControlOfTheMainWindowAndOfEveryPageHasANameOfItsOwn) {
    expect_names_of_their_own(controls_told(window()), "main window");
    struct MainWindowControl {
        QWidget* widget;
        std::string name;
        QAccessible::Role role;
    };
    const std::vector<MainWindowControl> main_window{
        {window().baum(), english() ? "Directory selection" : "Verzeichnisauswahl", QAccessible::Tree},
        {window().kontrollbildbox(), english() ? "Control image" : "Kontrollbild", QAccessible::CheckBox},
        // Moved by the mouse, or by the arrow keys once clicked: no role of its own.
        {window().splitter(),
         english() ? "Divider between the directories and the messages"
                   : "Trennleiste zwischen Verzeichnissen und Meldungen",
         QAccessible::NoRole},
        {window().statuszeile(), english() ? "Status line" : "Statuszeile", QAccessible::StatusBar},
        // The clone folder's caption says what its field holds: a text, no button.
        {window().clonelabel(), english() ? "Clone directory" : "Cloneverzeichnis", QAccessible::StaticText},
    };
    for (const MainWindowControl& c : main_window) {
        QAccessibleInterface* told = QAccessible::queryAccessibleInterface(c.widget);
        EXPECT_EQ(told->text(QAccessible::Name).toStdString(), c.name);
        if (c.role != QAccessible::NoRole) {
            EXPECT_EQ(told->role(), c.role) << c.name;
        }
    }
    // It labels the field, and offers nothing to press.
    QAccessibleInterface* clone_label = QAccessible::queryAccessibleInterface(window().clonelabel());
    QAccessibleActionInterface* actions = clone_label->actionInterface();
    EXPECT_TRUE(actions == nullptr || !actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    bool labelled = false;
    for (const auto& [label, relation] :
         QAccessible::queryAccessibleInterface(window().clonefeld())->relations(QAccessible::Label))
        labelled = labelled || label->object() == window().clonelabel();
    EXPECT_TRUE(labelled) << "the clone folder's field is not labelled by its caption";

    std::set<std::string> seen;
    through_options_menu([&](OptionenDialog& view) {
        every_state(
            view,
            [&](const std::string& shown) {
            const std::vector<Told> told = controls_told(view);
            expect_names_of_their_own(told, shown);
            for (const Told& t : told) {
                for (const auto& [id, label_id] : kCalledAsTheirLabel) {
                    if (t.id != id) continue;
                    seen.insert(id);
                    const auto* label = t.widget->parentWidget()->findChild<QLabel*>(label_id);
                    ASSERT_NE(label, nullptr) << label_id;
                    EXPECT_FALSE(label->text().isEmpty()) << label_id;
                    EXPECT_EQ(t.name, label->text().toStdString()) << t.where << ", " << shown;
                }
                for (const Called& called : kCalled) {
                    if (t.id != called.id) continue;
                    seen.insert(called.id);
                    EXPECT_EQ(t.name, english() ? called.en : called.de) << t.where << ", " << shown;
                    if (called.role != QAccessible::NoRole) {
                        EXPECT_EQ(t.role, called.role) << t.where << ", " << shown;
                    }
                }
                for (const Called& in_group : kInGroup) {
                    if (t.id != in_group.id) continue;
                    seen.insert(in_group.id);
                    EXPECT_EQ(t.group, english() ? in_group.en : in_group.de) << t.where << ", " << shown;
                }
            }
            },
            logo);
    });
    for (const Called& called : kCalled) EXPECT_TRUE(seen.count(called.id) != 0) << called.id << " not shown";
    for (const Called& in_group : kInGroup) EXPECT_TRUE(seen.count(in_group.id) != 0) << in_group.id << " not shown";
    for (const auto& [id, label_id] : kCalledAsTheirLabel) EXPECT_TRUE(seen.count(id) != 0) << id << " not shown";
}

INSTANTIATE_TEST_SUITE_P(Languages, ControlNames, ::testing::Values(Language{"de"}, Language{"en"}),
                         [](const ::testing::TestParamInfo<Language>& info) { return std::string(info.param.id); });

}  // namespace
}  // namespace galvora::testing
