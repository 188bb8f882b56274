/*
 * Keeps the program's interface languages and routes every text lookup through the current one.
 * One function-local state owns the collection and points, without owning, at the German language
 * and the current one, so erasing a language or rebuilding the collection must clear those
 * pointers. sprachdateien_laden stores the built-in German table and then each .lng file of the
 * languages folder. sprache_beim_start picks an identifier, and sprache_waehlen makes that
 * language current, stores the choice, calls the hooks and reloads the date patterns.
 */
#include "foundation/language.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "foundation/log.h"
#include "foundation/messages.h"
#include "foundation/program_info.h"
#include "foundation/registry.h"
#include "foundation/string_helpers.h"
#include "platform/locale_language.h"

namespace galvora {

// The German patterns until a language is selected, so that a date is never
// written with an empty pattern.
std::string format_datum = "d.m.yyyy";
std::string format_zeit = "hh:mm:ss";
std::string format_datum_zeit = "dd.mm.yyyy hh:mm:ss";

namespace {

// Owns the collection through languages; german and current only point into it, so they must be
// cleared whenever the language they name is erased or the collection is replaced.
struct LanguageState {
    std::unique_ptr<ZNLanguages> languages = std::make_unique<ZNLanguages>();
    ZNLanguage* german = nullptr;
    ZNLanguage* current = nullptr;
    std::function<void()> changed_hook;
    std::function<void(const std::string&)> toolkit_hook;
};

LanguageState& state() {
    static LanguageState s;
    return s;
}

// For key LanguageID the result is ?LanguageID?, the form callers test for to detect a missing
// text.
std::string missing_text(std::string_view key) {
    std::string out = "?";
    out += key;
    out += '?';
    return out;
}

// A lone ? counts as missing too, since its first and last character are that same ?.
bool is_missing_form(const std::string& text) {
    return !text.empty() && text.front() == '?' && text.back() == '?';
}

// The text a collection gives when a key is added twice.
constexpr long kDuplicateKeyNumber = 457;
constexpr const char* kDuplicateKeyText = "This key is already associated with an element of this collection";

}  // namespace

// ---------------------------------------------------------------- ZNLanguage

void ZNLanguage::store(std::string_view section, std::string_view key, std::string_view text) {
    texts_.add(section).add(text, key);
}

// A missing section and a missing key give the same ?key? text, so a caller cannot tell them
// apart.
std::string ZNLanguage::inq(std::string_view section, std::string_view key) const {
    const CResourceSection* s = texts_.item(section);
    if (s == nullptr) return missing_text(key);
    const CResource* r = s->item(key);
    if (r == nullptr) return missing_text(key);
    return r->value;
}

void ZNLanguage::AddForm(ControlWindow& window) {
    CResourceSection& section = texts_.add(window.name());
    // The section's init flag is set at the end, so every later call for a window of the same name
    // returns here without recording again.
    if (section.init()) return;
    const std::string own_tag = window.tag();
    // The window's own caption is recorded under its tag, while InitForm sets only the controls'
    // captions.
    if (!own_tag.empty()) section.add(window.caption(), own_tag);
    for (WindowControl* control : window.controls()) {
        if (control == nullptr || control->kind() == ControlKind::PictureBox) continue;
        std::optional<std::string> caption = control->caption();
        std::string tag = control->tag();
        if (!caption || caption->empty() || tag.empty()) continue;
        section.add(*caption, tag);
    }
    section.init(true);
}

void ZNLanguage::InitForm(ControlWindow& window) const {
    const std::string name = window.name();
    // A window never recorded in this language keeps all its captions.
    if (texts_.item(name) == nullptr) return;
    for (WindowControl* control : window.controls()) {
        if (control == nullptr || control->kind() == ControlKind::PictureBox) continue;
        std::string tag = control->tag();
        if (tag.empty() || !control->caption()) continue;
        // A tag missing from the section sets the caption to ?tag?.
        control->set_caption(inq(name, tag));
    }
}

void ZNLanguage::AddFile(const std::string& filename) {
    // Cleared first so pending_error describes only this read; exceptions other than GalvoraError
    // pass through.
    error_.clear();
    try {
        texts_.ReadFile(filename);
    } catch (const GalvoraError& e) {
        error_ = e.info();
    }
}

// --------------------------------------------------------------- ZNLanguages

ZNLanguage* ZNLanguages::add(std::string_view id) {
    // The match ignores case, so add("DE") returns a language stored as de and leaves its
    // identifier unchanged.
    if (ZNLanguage* existing = item(id)) return existing;
    auto language = std::make_unique<ZNLanguage>();
    language->SprachID(std::string(id));
    list_.push_back(std::move(language));
    return list_.back().get();
}

ZNLanguage* ZNLanguages::AddFile(const std::string& filename) {
    error_.clear();
    // Read into a language of its own and appended only after every check passes, so a failed file
    // leaves the collection as it was.
    auto language = std::make_unique<ZNLanguage>();
    language->AddFile(filename);
    if (!language->pending_error().empty()) {
        error_ = language->pending_error();
        return nullptr;
    }
    std::string id = language->inq("Sprache", "LanguageID");
    if (is_missing_form(id)) {
        error_ = ErrorInfo{1000, "ZNLanguages AddFile", "Missing LanguageID"};
        return nullptr;
    }
    // Case is ignored here too: once German is stored as de, a file declaring DE or de is refused.
    if (item(id) != nullptr) {
        error_ = ErrorInfo{kDuplicateKeyNumber, "ZNLanguages AddFile", kDuplicateKeyText};
        return nullptr;
    }
    language->SprachID(std::move(id));
    list_.push_back(std::move(language));
    return list_.back().get();
}

ZNLanguage* ZNLanguages::item(std::string_view id) const {
    const std::string folded = utf8_to_lower(id);
    for (const auto& language : list_) {
        if (utf8_to_lower(language->SprachID()) == folded) return language.get();
    }
    return nullptr;
}

ZNLanguage* ZNLanguages::item(long position) const {
    // Positions are 1-based: with three languages, 3 gives list_[2], and 0 or 4 give nullptr.
    if (position < 1 || position > count()) return nullptr;
    return list_[static_cast<size_t>(position - 1)].get();
}

namespace {

// A removed language must not stay behind as the German or current one.
void forget_language(const ZNLanguage* language) {
    LanguageState& s = state();
    // When the removed language is both German and current, german is cleared first, so current
    // becomes nullptr rather than the removed pointer.
    if (s.german == language) s.german = nullptr;
    if (s.current == language) s.current = s.german;
}

}  // namespace

bool ZNLanguages::remove(std::string_view id) {
    ZNLanguage* language = item(id);
    if (language == nullptr) return false;
    auto it = std::find_if(list_.begin(), list_.end(), [language](const auto& l) { return l.get() == language; });
    // Only the program-wide collection feeds the state; it is told before the erase, while the
    // pointer still names a live language.
    if (this == state().languages.get()) forget_language(language);
    list_.erase(it);
    return true;
}

bool ZNLanguages::remove(long position) {
    ZNLanguage* language = item(position);
    if (language == nullptr) return false;
    if (this == state().languages.get()) forget_language(language);
    list_.erase(list_.begin() + (position - 1));
    return true;
}

// ------------------------------------------------------- program-wide state

ZNLanguages& sprachen() { return *state().languages; }
ZNLanguage* sprache_deutsch() { return state().german; }
ZNLanguage* aktuelle_sprache() { return state().current; }

void sprachen_neu_anlegen() {
    LanguageState& s = state();
    // Both pointers are cleared because the assignment below destroys every language they could
    // point at.
    s.current = nullptr;
    s.german = nullptr;
    s.languages = std::make_unique<ZNLanguages>();
}

std::string inq(std::string_view section, std::string_view key) {
    const ZNLanguage* current = state().current;
    // Until a language is made current, and again after sprachen_neu_anlegen, every lookup gives
    // ?key?.
    if (current == nullptr) return missing_text(key);
    return current->inq(section, key);
}

void set_language_changed_hook(std::function<void()> hook) { state().changed_hook = std::move(hook); }

void set_toolkit_language_hook(std::function<void(const std::string& id)> hook) {
    state().toolkit_hook = std::move(hook);
}

void deutsche_texte_anlegen() {
    LanguageState& s = state();
    s.german = s.languages->add("de");
    for (const GermanText& row : german_text_table()) s.german->store(row.section, row.key, row.text);
}

void sprachdateien_laden() {
    namespace fs = std::filesystem;
    deutsche_texte_anlegen();
    log_line("Load Languagefiles START");

    const fs::path folder = program_folder() / "languages";
    std::vector<std::string> names;
    std::error_code ec;
    // A missing or unreadable folder sets ec and ends the loop with no files to load; an entry
    // whose type cannot be read is skipped.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code type_ec;
        if (!it->is_regular_file(type_ec)) continue;
        std::string name = it->path().filename().string();
        std::string folded = utf8_to_lower(name);
        if (folded.size() >= 4 && folded.compare(folded.size() - 4, 4, ".lng") == 0) names.push_back(std::move(name));
    }
    // The listing order of the file system is arbitrary; a sorted order makes
    // "the first of two files with one identifier wins" reproducible.
    std::sort(names.begin(), names.end());

    for (const std::string& name : names) {
        const std::string path = (folder / name).string();
        log_line("Load Languagefile " + path + " START");
        // A failing file is only logged; its error is cleared so it does not linger in last_error,
        // and loading goes on with the next file.
        if (sprachen().AddFile(path) == nullptr) {
            log_line("Load Languagefile " + path + " " + sprachen().last_error().description);
            sprachen().clear_error();
        }
        log_line("Load Languagefile " + path + " END");
    }
    log_line("Load Languagefiles END");
}

std::string sprache_aus_locale() {
    const std::string german_id = sprache_deutsch() ? sprache_deutsch()->SprachID() : std::string("de");
    const std::string wanted = locale_language();
    // "C" and "POSIX" show the program's own texts, as untranslated programs do.
    if (wanted.empty()) return german_id;
    // The locale's language is looked up as an identifier, case ignored; when it is not loaded,
    // English is tried before German.
    if (const ZNLanguage* language = sprachen().item(wanted)) return language->SprachID();
    if (const ZNLanguage* english = sprachen().item("en")) return english->SprachID();
    return german_id;
}

std::string sprache_beim_start() {
    const ZNLanguages& all = sprachen();
    if (all.count() > 1) {
        // The stored choice; before there is one, the user's locale decides.
        std::string stored = registry_lesen("Administration", "language", "");
        return stored.empty() ? sprache_aus_locale() : stored;
    }
    // With exactly one language, that one is used and the stored choice is not read; with none,
    // the identifier is de.
    if (all.count() == 1) return all.item(1L)->SprachID();
    return "de";
}

bool sprache_waehlen(std::string_view id) {
    LanguageState& s = state();
    log_line("Select Languagefile " + std::string(id) + " START");

    bool found = true;
    s.current = s.languages->item(id);
    if (s.current == nullptr) {
        if (s.german == nullptr) deutsche_texte_anlegen();
        s.current = s.german;
        // Fixed text: no language may be usable at this point.
        meldung_text(program_title(), MB_ICON_EXCLAMATION | MB_OK_STYLE,
                     "Sprachdatei für SprachID \"%1\" fehlt%n%n%2 wird mit Meldungstexten in Deutsch gestartet"
                     "%n%n----------%n%nLanguagefile for LanguageID \"%1\" missing%n%nStarting %2 with messages in German",
                     {std::string(id), program_title()});
        log_line("Select Language Missing Language-File for LanguageID " + std::string(id));
        found = false;
    }

    // The stored choice is the language actually made current, so after a fallback it is German's
    // identifier.
    registry_schreiben("Administration", "language", s.current->SprachID());
    // Both hooks run before the date and time patterns below are updated.
    if (s.changed_hook) s.changed_hook();
    if (s.toolkit_hook) s.toolkit_hook(s.current->SprachID());

    format_datum = s.current->inq("Global", "FormatDate");
    format_zeit = s.current->inq("Global", "FormatTime");
    format_datum_zeit = s.current->inq("Global", "FormatDateTime");

    log_line("Select Languagefile END");
    return found;
}

}  // namespace galvora
