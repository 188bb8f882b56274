// Every control the user works, as a screen reader finds it in the
// accessibility tree of the real windows, has a name of its own: in the main
// window, and in the options dialog on every page in every state that shows
// other controls, in both languages. A name of its own holds a letter or a
// digit (not "<", "..." or nothing), and no other control of its kind in the
// same group (the frame around it) is called the same. The table says what
// some of them are called: what a sighted user reads beside them.
#include <QAccessible>
#include <QGroupBox>
#include <QLabel>

#include <map>
#include <set>

#include "gui/control_picture_box.h"
#include "gui/dialog_states.h"
#include "gui/splitter_bar.h"
#include "gui/window_test_support.h"
#include "options/options_dialog.h"

namespace galvora::testing {
namespace {

// A control as a screen reader finds it: what it is called, its kind, the
// group it stands in, and where it is (the object names of the widget and
// those above it, for the messages).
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

std::string group_of(const QWidget* widget) {
    for (const QWidget* w = widget->parentWidget(); w != nullptr; w = w->parentWidget())
        if (const auto* frame = qobject_cast<const QGroupBox*>(w)) return frame->title().toStdString();
    return {};
}

std::string where(const QWidget* widget, const QWidget* top) {
    std::string path;
    for (const QWidget* w = widget; w != nullptr && w != top; w = w->parentWidget())
        if (!w->objectName().isEmpty()) path = w->objectName().toStdString() + (path.empty() ? "" : "/" + path);
    return path + " (" + widget->metaObject()->className() + ")";
}

// The controls shown in a window, walked through its accessibility tree.
void collect(QAccessibleInterface* told, const QWidget* top, std::vector<Told>& found) {
    for (int i = 0; i < told->childCount(); ++i) {
        QAccessibleInterface* child = told->child(i);
        if (child == nullptr) continue;
        auto* widget = qobject_cast<QWidget*>(child->object());
        if (widget == nullptr || widget == told->object() || !widget->isVisible()) continue;
        if (worked(child, *widget))
            found.push_back({name_told(child), child->role(), group_of(widget), widget->objectName().toStdString(),
                             where(widget, top), widget});
        collect(child, top, found);
    }
}
std::vector<Told> controls_told(QWidget& window) {
    std::vector<Told> found;
    QAccessibleInterface* top = QAccessible::queryAccessibleInterface(&window);
    EXPECT_NE(top, nullptr);
    if (top != nullptr) collect(top, &window, found);
    return found;
}

// Each a name of its own.
void expect_names_of_their_own(const std::vector<Told>& told, const std::string& shown) {
    SCOPED_TRACE(shown);
    EXPECT_FALSE(told.empty());
    std::map<std::tuple<QAccessible::Role, std::string, std::string>, std::vector<std::string>> alike;
    for (const Told& t : told) {
        const QString name = QString::fromStdString(t.name);
        const bool words = std::any_of(name.begin(), name.end(), [](QChar c) { return c.isLetterOrNumber(); });
        EXPECT_TRUE(words) << t.where << " is called \"" << t.name << "\"";
        if (words) alike[{t.role, t.group, t.name}].push_back(t.where);
    }
    for (const auto& [kind, places] : alike) {
        if (places.size() < 2) continue;
        std::string all;
        for (const std::string& place : places) all += "\n  " + place;
        ADD_FAILURE() << places.size() << " controls are called \"" << std::get<2>(kind) << "\":" << all;
    }
}

// What a control of the options dialog is called, by its id, in German and
// in English; each is shown in one of the states at least.
struct Called {
    const char* id;
    const char* de;
    const char* en;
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
    const std::vector<std::pair<QWidget*, std::string>> main_window{
        {static_cast<QWidget*>(window().baum()), english() ? "Directory selection" : "Verzeichnisauswahl"},
        {window().kontrollbildbox(), english() ? "Control image" : "Kontrollbild"},
        {window().splitter(),
         english() ? "Divider between the directories and the messages"
                   : "Trennleiste zwischen Verzeichnissen und Meldungen"},
    };
    for (const auto& [widget, name] : main_window)
        EXPECT_EQ(QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name).toStdString(), name);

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
                }
            }
            },
            logo);
    });
    for (const Called& called : kCalled) EXPECT_TRUE(seen.count(called.id) != 0) << called.id << " not shown";
    for (const auto& [id, label_id] : kCalledAsTheirLabel) EXPECT_TRUE(seen.count(id) != 0) << id << " not shown";
}

INSTANTIATE_TEST_SUITE_P(Languages, ControlNames, ::testing::Values(Language{"de"}, Language{"en"}),
                         [](const ::testing::TestParamInfo<Language>& info) { return std::string(info.param.id); });

}  // namespace
}  // namespace galvora::testing
