// The built-in profile says what it is for in the language the user chose:
// switched in the options, its description on the profile page follows at
// once, stays so after OK (the dialog opened again shows it) and goes back
// with Cancel; a description the user wrote stays as written. Switching
// changes nothing the profile holds besides: the settings count as unchanged.
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include <string>

#include "gui/options_view_support.h"
#include "gui/window_input.h"
#include "gui/window_test_support.h"
#include "options/options_dialog.h"
#include "profile/profiles.h"
#include "profile/settings_table.h"

namespace galvora::testing {
namespace {

constexpr int kBoxProfile = 7;
constexpr int kBoxGeneral = 16;
constexpr const char* kEnglish = "Basic settings for one folder of pictures";
constexpr const char* kGerman = "Grundeinstellungen für einen Ordner mit Bildern";

class BuiltInProfileLanguage : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        registry_schreiben("Administration", "language", "en");
        start_over_base();
    }

    static QPlainTextEdit* description(OptionenDialog& view) {
        click_tree_node(view, kBoxProfile);
        return qobject_cast<QPlainTextEdit*>(page_widget(view, PageSlot::CProfil1, "Profil_Beschreibung"));
    }
    static std::string described(OptionenDialog& view) {
        QPlainTextEdit* box = description(view);
        return box != nullptr ? box->toPlainText().toStdString() : std::string("(no description box)");
    }
    static void choose_language(OptionenDialog& view, const char* language) {
        click_tree_node(view, kBoxGeneral);
        choose_by_keys(qobject_cast<QComboBox*>(page_widget(view, PageSlot::CAllgemeines1, "SprachenCombo")),
                       language);
    }
    static bool starts_with(const std::string& text, const char* start) { return text.rfind(start, 0) == 0; }
};

TEST_F(BuiltInProfileLanguage, ItsDescriptionFollowsTheLanguageAtOnceAndAfterOk) {
    through_options_menu([&](OptionenDialog& view) {
        click_tree_node(view, kBoxProfile);
        choose_by_keys(qobject_cast<QComboBox*>(page_widget(view, PageSlot::CProfil1, "ProfilListe")), "Default");
        ASSERT_EQ(aktuelles_profil(), standardprofil());
        EXPECT_TRUE(starts_with(described(view), kEnglish)) << described(view);
        choose_language(view, "Deutsch");
        EXPECT_TRUE(starts_with(described(view), kGerman)) << described(view);
        click_through_window(view.widget("OK"));
    });
    EXPECT_FALSE(profil_geaendert);
    EXPECT_TRUE(starts_with(profilwert(kSetKommentar), kGerman)) << profilwert(kSetKommentar);
    through_options_menu([&](OptionenDialog& view) {
        EXPECT_TRUE(starts_with(described(view), kGerman)) << described(view);
        // Cancel takes the language back, and the description with it.
        choose_language(view, "English");
        EXPECT_TRUE(starts_with(described(view), kEnglish)) << described(view);
        click_through_window(view.widget("Abbrechen"));
    });
    // A description the user wrote stays as written.
    through_options_menu([&](OptionenDialog& view) {
        EXPECT_TRUE(starts_with(described(view), kGerman)) << described(view);
        QPlainTextEdit* box = description(view);
        ASSERT_NE(box, nullptr);
        click_through_window(box->viewport());
        box->selectAll();
        type_through_window(&view, "Meine Bilder");
        ASSERT_EQ(profilwert(kSetKommentar), "Meine Bilder");
        choose_language(view, "English");
        EXPECT_EQ(described(view), "Meine Bilder");
        click_through_window(view.widget("OK"));
    });
    EXPECT_EQ(profilwert(kSetKommentar), "Meine Bilder");
    EXPECT_TRUE(messages.boxes.empty());
}

}  // namespace
}  // namespace galvora::testing
