// The texts of the option pages and the clone-effect editors: every caption
// key (a control's tag) names one German text, the keys the pages look up in
// code are texts of the built-in German table, nothing shows a missing text in
// German or in English, and the ends of the quality sliders read "poor" and
// "good" in English.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/string_helpers.h"
#include "options/options_test_support.h"
#include "options/page_slots.h"
#include "options/pages/clone_effect_editors.h"
#include "options/pages/clone_effects_page.h"
#include "options/pages/clone_page.h"
#include "options/pages/thumbnails_page.h"

namespace galvora::testing {
namespace {

namespace fs = std::filesystem;

// Every page and editor as freshly made, with the captions of its design.
std::vector<std::unique_ptr<OptionPage>> fresh_pages() {
    std::vector<std::unique_ptr<OptionPage>> pages;
    for (PageSlot slot : all_page_slots())
        if (auto page = make_page(slot)) pages.push_back(std::move(page));
    pages.push_back(std::make_unique<CTextStempel>());
    pages.push_back(std::make_unique<CBildStempel>());
    pages.push_back(std::make_unique<CRahmen>());
    pages.push_back(std::make_unique<CBildEffekte>());
    return pages;
}

// Sections and keys are found without regard to letter case, as the lookup finds them.
bool in_german_table(const std::string& section, const std::string& key) {
    for (const GermanText& row : german_text_table())
        if (utf8_equal_nocase(section, row.section) && utf8_equal_nocase(key, row.key)) return true;
    return false;
}

bool missing_text(const std::string& text) { return text.size() > 2 && text.front() == '?' && text.back() == '?'; }

class PageTexts : public OptionsTest {
protected:
    // The dialog's pages and the clone-effect list's editors as the user sees them.
    std::vector<OptionPage*> shown_pages() {
        std::vector<OptionPage*> pages;
        for (PageSlot slot : all_page_slots())
            if (OptionPage* page = dialog().seite(slot)) pages.push_back(page);
        auto& effects = page_of<CClonenEffekte>(PageSlot::CClonenEffekte1);
        for (const char* name : {"CTextStempel1", "CBildStempel1", "CRahmen1", "CBildEffekte1"})
            pages.push_back(effects.editor(name));
        return pages;
    }

    // Every caption and list entry of the pages that shows a missing text.
    std::vector<std::string> missing_texts() {
        std::vector<std::string> missing;
        for (OptionPage* page : shown_pages())
            for (const auto& c : page->all_controls()) {
                const std::optional<std::string> caption = c->caption();
                if (caption && missing_text(*caption)) missing.push_back(page->Name() + "/" + c->id() + ": " + *caption);
                for (const ListItem& item : c->state().items)
                    if (missing_text(item.text)) missing.push_back(page->Name() + "/" + c->id() + ": " + item.text);
            }
        return missing;
    }
};

// A key given to two controls of one page with two captions shows the first
// caption on both (in English too): "gut ... gut" for a slider's ends.
TEST_F(PageTexts, EveryCaptionKeyOfAPageNamesOneGermanText) {
    const ZNLanguage* german = sprache_deutsch();
    ASSERT_NE(german, nullptr);
    size_t keys = 0;
    for (const auto& page : fresh_pages()) {
        std::map<std::string, std::set<std::string>> captions;
        for (const auto& c : page->all_controls()) {
            const std::optional<std::string> caption = c->caption();
            if (c->tag().empty() || !caption || caption->empty()) continue;
            captions[c->tag()].insert(*caption);
        }
        for (const auto& [tag, texts] : captions) {
            ++keys;
            EXPECT_EQ(texts.size(), 1u) << page->Name() << "/" << tag << " names " << ::testing::PrintToString(texts);
            EXPECT_EQ(german->inq(page->Name(), tag), *texts.begin()) << page->Name() << "/" << tag;
        }
    }
    EXPECT_GT(keys, 100u) << "the pages' keys were not found";
}

// The keys the pages look up in code, read from their sources: messages
// ("Err..." and "Msg..."), texts of another section (inq), and the page's own
// texts (text_of, the colour and folder dialogs' titles, the effect kinds).
TEST_F(PageTexts, EveryKeyThePagesLookUpIsInTheBuiltInTable) {
    // For each call that takes a key: which of its quoted words are keys.
    enum class Which { all, first, last };
    const std::vector<std::pair<std::string, Which>> calls = {
        {"text_of", Which::all},         {"bind_colour_button", Which::all}, {"bind_folder_button", Which::all},
        {"colour_row", Which::last},     {"add_kind", Which::first},
    };
    const std::regex literal("\"([^\"\\\\]*)\"");
    const std::regex message_key("\"((?:Err|Msg)[A-Z][A-Za-z]*)\"");
    const std::regex inq_call("inq\\(\\s*\"([^\"]+)\"\\s*,\\s*\"([^\"]+)\"\\s*\\)");
    const std::regex page_name("OptionPage\\(\"([A-Za-z]+)\"");
    size_t checked = 0;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(GALVORA_SOURCE_DIR) / "src" / "options")) {
        if (entry.path().extension() != ".cpp") continue;
        std::ifstream in(entry.path());
        std::stringstream buffer;
        buffer << in.rdbuf();
        const std::string source = buffer.str();
        const std::string file = entry.path().filename().string();

        for (std::sregex_iterator it(source.begin(), source.end(), message_key), end; it != end; ++it, ++checked)
            EXPECT_TRUE(in_german_table("Msg", (*it)[1])) << file << ": Msg/" << (*it)[1];
        for (std::sregex_iterator it(source.begin(), source.end(), inq_call), end; it != end; ++it, ++checked)
            EXPECT_TRUE(in_german_table((*it)[1], (*it)[2])) << file << ": " << (*it)[1] << "/" << (*it)[2];

        std::smatch name;
        if (!std::regex_search(source, name, page_name)) continue;
        const std::string section = name[1];
        for (const auto& [call, which] : calls) {
            for (size_t at = source.find(call + "("); at != std::string::npos; at = source.find(call + "(", at + 1)) {
                if (at > 0 && (std::isalnum(static_cast<unsigned char>(source[at - 1])) || source[at - 1] == '_')) continue;
                // The call's arguments, up to its closing bracket.
                size_t end = at + call.size() + 1;
                for (int depth = 1; end < source.size() && depth > 0; ++end) {
                    if (source[end] == '(') ++depth;
                    if (source[end] == ')') --depth;
                }
                const std::string arguments = source.substr(at + call.size() + 1, end - at - call.size() - 2);
                // The declaration's and definition's own parameters are no call.
                if (arguments.find("const char*") != std::string::npos) continue;
                std::vector<std::string> words;
                for (std::sregex_iterator it(arguments.begin(), arguments.end(), literal), e; it != e; ++it)
                    words.push_back((*it)[1]);
                if (words.empty()) continue;
                if (which == Which::first) words = {words.front()};
                if (which == Which::last) words = {words.back()};
                for (const std::string& key : words) {
                    ++checked;
                    EXPECT_TRUE(in_german_table(section, key)) << file << ": " << call << " uses " << section << "/" << key;
                }
            }
        }
    }
    EXPECT_GT(checked, 100u) << "the pages' sources were not found (" << checked << " keys)";
}

TEST_F(PageTexts, NoCaptionOrEntryShowsAMissingTextInGermanOrEnglish) {
    dialog().InitLanguage();
    EXPECT_EQ(missing_texts(), std::vector<std::string>{});
    ASSERT_NE(sprachen().AddFile(GALVORA_SOURCE_DIR "/resources/languages/english.lng"), nullptr);
    sprache_waehlen("en");
    dialog().InitLanguage();
    EXPECT_EQ(missing_texts(), std::vector<std::string>{});
    sprache_waehlen("de");
    sprachen().remove("en");
    dialog().InitLanguage();
}

TEST_F(PageTexts, TheQualitySlidersEndsInEnglish) {
    ASSERT_NE(sprachen().AddFile(GALVORA_SOURCE_DIR "/resources/languages/english.lng"), nullptr);
    sprache_waehlen("en");
    dialog().InitLanguage();
    for (OptionPage* page : {static_cast<OptionPage*>(&page_of<CThumbnails>(PageSlot::CThumbnails1)),
                             static_cast<OptionPage*>(&page_of<CClonen>(PageSlot::CClonen1))}) {
        EXPECT_EQ(page->control("Label", 50).state().caption, "poor") << page->Name();
        EXPECT_EQ(page->control("Label", 51).state().caption, "good") << page->Name();
    }
    EXPECT_EQ(page_of<CThumbnails>(PageSlot::CThumbnails1).control("FrameQualität").state().caption, "JPG quality");
    sprache_waehlen("de");
    sprachen().remove("en");
    dialog().InitLanguage();
    EXPECT_EQ(page_of<CThumbnails>(PageSlot::CThumbnails1).control("Label", 50).state().caption, "schlecht");
    EXPECT_EQ(page_of<CThumbnails>(PageSlot::CThumbnails1).control("Label", 51).state().caption, "gut");
}

}  // namespace
}  // namespace galvora::testing
