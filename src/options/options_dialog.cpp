/*
 * The options dialog's host window: a page tree on the left and one hidden picture box per tree
 * node, each holding the option page of that node. The constructor builds the dialog's own
 * controls, makes a page per slot, places the pages in their boxes in load order and selects the
 * profile node. InitDialog refills the pages in a fixed order, and OptionenBaumAufbauen adds or
 * removes the optional nodes from the generate switches in the settings; pages reach it by raising
 * BaumAnpassen. zeigen records the language and the tree basis, so Cancel can restore the language
 * and keep the main window's tree; one instance is built on first use and freed on request.
 */
#include "options/options_dialog.h"

#include <cmath>

#include "foundation/language.h"
#include "foundation/log.h"
#include "foundation/messages.h"
#include "foundation/program_info.h"
#include "foundation/registry.h"
#include "app/options_handoff.h"
#include "options/directory_sort.h"
#include "options/hand_off.h"
#include "options/page_services.h"
#include "profile/profile_hooks.h"
#include "profile/profile_lists.h"
#include "profile/profiles.h"
#include "profile/settings_table.h"

namespace galvora {

namespace {

// The boxes in the order the load step places them and adds their fixed nodes.
constexpr int kLoadOrder[] = {16, 7, 0, 12, 18, 13, 1, 11, 17, 6, 19, 5, 14, 2, 3, 4};

// Pages in the order InitDialog fills them (the include file's script page
// is not among them: the include path's change reloads it).
constexpr PageSlot kFillOrder[] = {
    PageSlot::CAllgemeines1,    PageSlot::CProfil1,        PageSlot::CDateifilter1,   PageSlot::CClonen1,
    PageSlot::CClonenUmbenennen1, PageSlot::CClonenEffekte1, PageSlot::CThumbnails1,  PageSlot::CZantoScript2,
    PageSlot::CHTML1,           PageSlot::CHTMLSortierung1, PageSlot::CDeko1,          PageSlot::CHTMLStartseite1,
    PageSlot::CHTMLIndex1,      PageSlot::CHTMLThumbnails1, PageSlot::CHTMLBildseite1};

constexpr double kPx = 15;
// Converts a rectangle given in pixels to twips at 15 twips per pixel: px(0, 0, 200, 200) gives a
// 3000 by 3000 twip rectangle.
TwipRect px(double left, double top, double width, double height) {
    return {left * kPx, top * kPx, width * kPx, height * kPx};
}

// The settings and the profile's script modules as they stand: what the
// directory tree is built from.
std::vector<std::string> tree_basis() {
    // Every setting's value, then each module's name and content, in that order; Abbrechen_Click
    // compares two such lists for equality, so both must be built the same way.
    std::vector<std::string> basis;
    for (const Profileintrag& entry : Profileinstellungen()) basis.push_back(entry.value);
    for (const auto& module : ProfileModules()) {
        basis.push_back(module->Name());
        basis.push_back(module->inhalt());
    }
    return basis;
}

// The four boxes whose pages show the template editor and the syntax test button under them.
bool is_layout_box(int box) {
    return box == kBoxThumbLayout || box == kBoxIndexLayout || box == kBoxPicLayout || box == kBoxFrameLayout;
}

// Function-local static holder of the single dialog; empty until optionen() first builds it and
// again after optionen_freigeben().
std::unique_ptr<Optionen>& instance() {
    static std::unique_ptr<Optionen> dialog;
    return dialog;
}

}  // namespace

// One entry per page box, indexed by box number: tag (the node's text key in section "Optionen"
// and the box's tag), help context, parent box (-1 for a top-level node) and whether the node is
// always present. Non-fixed nodes are added and removed only by OptionenBaumAufbauen, whose
// hard-coded parent numbers match this table.
const std::array<PageBox, kPageBoxCount>& page_boxes() {
    static const std::array<PageBox, kPageBoxCount> boxes = {{
        {"OptionsFile", 1003, 7, true},
        {"OptionsThumbnails", 1011, 7, true},
        {"OptionsHTMLIndex", 1004, 6, false},
        {"OptionsHTMLThumbnail", 1009, 6, false},
        {"OptionsHTMLImage", 1010, 6, false},
        {"OptionsDeco", 1015, 6, false},
        {"OptionsHTML", 1005, 7, true},
        {"OptionsProfile", 1001, -1, true},
        {"OptionsHTMLThumbnailPage", 1007, 3, false},
        {"OptionsHTMLIndexPage", 1008, 2, false},
        {"OptionsHTMLImagePage", 1006, 4, false},
        {"OptionsZantoScript", 1002, 7, true},
        {"OptionsCloning", 1012, 7, true},
        {"OptionsCloningEffects", 1023, 12, false},
        {"OptionsHTMLFrame", 1020, 6, false},
        {"OptionsHTMLFramePage", 1021, 14, false},
        {"OptionsGenerally", 1017, -1, true},
        // The include file has a help page of its own, apart from the script modules'.
        {"OptionsZantoScriptInclude", 1024, 11, true},
        {"OptionsCloningRename", 1016, 12, false},
        {"OptionsHTMLSort", 1025, 6, false},
    }};
    return boxes;
}

// Focus inside one of the four effect editors gives that editor's context; anything else gives the
// context of the box NodeClick last showed.
int Optionen::help_context(const std::string& focused_page) const {
    // The effect editors nested in the clone-effect page have help pages of
    // their own: F1 inside one opens its page, not the list's.
    static constexpr std::pair<const char*, int> kEditors[] = {
        {"CTextStempel", 1013}, {"CBildStempel", 1014}, {"CRahmen", 1018}, {"CBildEffekte", 1019}};
    for (const auto& [name, context] : kEditors)
        if (focused_page == name) return context;
    return help_context_;
}

// ---------------------------------------------------------------- load step

Optionen::Optionen()
    : OptionPage("Optionen", 12360, 9300), editor_(*this), include_(*this), layout_(*this) {
    // The steps run in this order because each uses what the ones before made: pages exist before
    // their events are connected, captions exist before the button row is centred, and the page
    // boxes are sized before the profile node is clicked.
    log_line("Optionen LOAD START");
    build_controls();
    for (PageSlot slot : all_page_slots()) pages_[static_cast<size_t>(slot)] = make_page(slot);
    editor_.build();
    include_.build();
    connect_page_events();

    // Design captions become the built-in German texts; then the current language.
    if (ZNLanguage* german = sprache_deutsch()) german->AddForm(*this);
    // AddForm first records the design captions as the German texts, then InitLanguage replaces
    // them with the current language's.
    InitLanguage();

    // The button row is centred under the tree.
    const TwipRect tree = control("Optionen_Baum").state().place;
    // With the design values (tree left 120, width 3000; button row width 2640) the row's left
    // becomes 120 + (3000 - 2640) / 2 = 300.
    TwipRect& buttons = control("Frame_Button").state().place;
    buttons.left = tree.left + (tree.width - buttons.width) / 2;

    // place_pages looks up ZNSDatei and ZNSDateiButton through control(), which throws when a
    // control is missing, so it runs only after every build step.
    place_pages();
    layout_.messen();

    // Clicking the profile node shows its box and sets the title and the help context, as a user's
    // click would.
    tree_.select(PageTree::key_of(kBoxProfile));
    Optionen_Baum_NodeClick(PageTree::key_of(kBoxProfile));
    editor_.record_design_tops();
    log_line("Optionen LOAD END");
}

Optionen::~Optionen() = default;

void Optionen::build_controls() {
    using K = PageControlKind;
    add(K::Custom, "Optionen_Baum", "", "", {120, 120, 3000, 6000});
    PageControl& heading = add(K::PictureBox, "Überschrift_Box", "", "", {3240, 120, 9000, 420});
    PageControl& title = add(K::Label, "Überschrift_Titel", "", "Optionen", {120, 75, 8760, 300}, &heading);
    title.state().bold = true;
    title.state().font_size = 10;
    PageControl& buttons = add(K::PictureBox, "Frame_Button", "", "", {300, 6240, 2640, 495});
    add(K::Button, "OK", "OK", "OK", {60, 60, 1200, 375}, &buttons);
    add(K::Button, "Abbrechen", "Cancel", "Abbrechen", {1380, 60, 1200, 375}, &buttons);
    // Control array Boxoptionen: element b is box b, tagged from page_boxes(); all start hidden
    // and NodeClick shows exactly one.
    for (int b = 0; b < kPageBoxCount; ++b) {
        PageControl& box = add(K::PictureBox, "Boxoptionen", page_boxes()[static_cast<size_t>(b)].tag, "", {}, nullptr, b);
        box.state().visible = false;
        // On a screen smaller than the dialog's design a page scrolls in its box.
        box.state().scrolls = true;
    }
    PageControl& editor = add(K::PictureBox, "Frame_Tagdefinition", "", "", {0, 0, 9000, 2250});
    editor.state().visible = false;
    add(K::Label, "Tag_Info_Bezeichnung", "TagDescription", "Tagbezeichnung", {0, 0, 6000, 255}, &editor);
    add(K::Label, "tag_input_pos", "", "zeile, spalte", {6600, 0, 2400, 255}, &editor).state().alignment = 1;
    add(K::MultiLineTextBox, "Tag_Input", "", "", {0, 270, 9000, 1980}, &editor);
    PageControl& test = add(K::PictureBox, "FrameSyntaxTest", "", "", {0, 0, 1500, 495});
    test.state().visible = false;
    // Starts disabled; only NodeClick on a layout box enables it.
    add(K::Button, "SyntaxTest", "SyntaxTest", "Syntaxtest", {75, 60, 1350, 375}, &test).state().enabled = false;
    PageControl& sample = add(K::PictureBox, "BeispielImage", "", "", px(0, 0, 200, 200));
    sample.state().visible = false;
    sample.state().picture = "BeispielImage";
    PageControl& tile = add(K::PictureBox, "Hintergrund", "", "", px(0, 0, 32, 32));
    tile.state().visible = false;
    tile.state().picture = "Hintergrund";

    on(control("OK"), ControlEvent::Click, [this](ControlEventArgs&) { OK_Click(); });
    on(control("Abbrechen"), ControlEvent::Click, [this](ControlEventArgs&) { Abbrechen_Click(); });
}

void Optionen::place_pages() {
    // line_height is the bottom of the include file's button plus 8 pixels (120 twips); the script
    // page goes below it.
    const TwipRect line = control("ZNSDatei").state().place;
    const TwipRect button = control("ZNSDateiButton").state().place;
    const double line_height = button.top + button.height + 8 * kPx;
    // Boxes 16 and 7 come first in kLoadOrder, so every fixed node's parent is in the tree before
    // the node itself is added. The page taken is the last existing one whose slot maps to the
    // box.
    for (int b : kLoadOrder) {
        const PageBox& info = page_boxes()[static_cast<size_t>(b)];
        if (info.fixed) add_node(b, info.parent);
        TwipRect& box = this->box(b).state().place;
        OptionPage* page = nullptr;
        for (PageSlot slot : all_page_slots())
            if (page_slot_box(slot) == b && seite(slot) != nullptr) page = seite(slot);
        // The include box holds the path line and the script page below it: as wide as the wider
        // of the two, as tall as both together.
        if (b == kBoxIncludeFile) {
            // The script page stays under the include line, at its own place.
            box.width = std::max(line.width, page != nullptr ? page->Width() : 0.0);
            box.height = line_height + (page != nullptr ? page->Height() : 0.0);
            if (page != nullptr) page->Move(0, line_height, page->Width(), page->Height());
            continue;
        }
        // Other boxes take their page's size rounded to whole twips; a box without a page is 0 by
        // 0.
        box.width = page != nullptr ? std::nearbyint(page->Width()) : 0;
        box.height = page != nullptr ? std::nearbyint(page->Height()) : 0;
        if (page != nullptr) page->Move(0, 0, page->Width(), page->Height());
    }
}

void Optionen::connect_page_events() {
    for (auto& page : pages_)
        if (page) connect_events(*page);
}

// Every page gets all four connections; since a page raises only what it declares, a connection to
// an undeclared event never fires.
void Optionen::connect_events(OptionPage& page) {
    // Each event has one answer, whichever page raises it; a page raises only
    // the events it declares.
    page.connect(PageEvent::BaumAnpassen, [this] { OptionenBaumAufbauen(); });
    page.connect(PageEvent::AuswerteebeneGeändert, [this] { seite_laden(PageSlot::CHTMLThumbnails1); });
    page.connect(PageEvent::ClonenVerändert, [this] { seite_laden(PageSlot::CThumbnails1); });
    page.connect(PageEvent::VerteilungVerändert, [this] { seite_laden(PageSlot::CHTMLIndex1); });
}

// ---------------------------------------------------------------- tree

void Optionen::add_node(int box, int parent) {
    // A negative parent gives an empty parent key, making a top-level node. The node's tag is the
    // box number, which NodeClick reads back to choose the box.
    const std::string parent_key = parent < 0 ? std::string() : PageTree::key_of(parent);
    tree_.add(PageTree::key_of(box), parent_key, inq("Optionen", page_boxes()[static_cast<size_t>(box)].tag), box);
}

void Optionen::remove_node(int box) { tree_.remove(PageTree::key_of(box)); }

// Clone sub-nodes hang under box 12, HTML nodes under box 6, and each HTML sub-page under its HTML
// node, added after that node so its parent exists. The directory-tree request and the sort run
// after the clone part, before the HTML part.
void Optionen::OptionenBaumAufbauen() {
    if (switch_is_on(profilwert(kSetGenerateClones))) {
        add_node(18, 12);
        add_node(13, 12);
    } else {
        remove_node(18);
        remove_node(13);
    }
    request_tree_rebuild();
    apply_directory_sort();
    if (switch_is_on(profilwert(kSetGenerateHtml))) {
        for (int b : {19, 5, 14, 2, 3, 4}) add_node(b, 6);
        if (switch_is_on(profilwert(kSetGenerateFrame))) {
            add_node(15, 14);
        } else {
            remove_node(15);
        }
        if (switch_is_on(profilwert(kSetGenerateIndex))) {
            add_node(9, 2);
            // The marker's visibility follows the index grouping switch, and is updated only while
            // the index page is generated.
            control("shape_pfadgruppierung").state().visible = switch_is_on(profilwert(kSetHtmlIndexGroup));
        } else {
            remove_node(9);
        }
        if (switch_is_on(profilwert(kSetGenerateThumbpages))) {
            add_node(8, 3);
        } else {
            remove_node(8);
        }
        if (switch_is_on(profilwert(kSetGeneratePicpage))) {
            add_node(10, 4);
        } else {
            remove_node(10);
        }
    } else {
        for (int b : {19, 5, 14, 2, 3, 4}) remove_node(b);
    }
    changed();
}

// An unknown key does nothing. Otherwise every box, the template editor and the syntax test are
// hidden first, so only the clicked node's box is visible afterwards.
void Optionen::Optionen_Baum_NodeClick(const std::string& key) {
    const PageTreeNode* node = tree_.node(key);
    if (node == nullptr) return;
    control("Frame_Tagdefinition").state().visible = false;
    control("SyntaxTest").state().enabled = false;
    control("FrameSyntaxTest").state().visible = false;
    for (int b = 0; b < kPageBoxCount; ++b) box(b).state().visible = false;

    const int b = node->tag;
    std::string title = node->text;
    tree_.select(key);
    box(b).state().visible = true;
    shown_box_ = b;
    help_context_ = page_boxes()[static_cast<size_t>(b)].help_context;
    const PageTreeNode* parent = tree_.node(node->parent);
    // The title for nested pages: a node "B" under "A" gives "A, B"; a top-level node gives its
    // own text.
    const std::string with_parent = parent != nullptr ? parent->text + ", " + node->text : node->text;
    // Applies the saved dialog size again, but only once a positive width and height are known.
    auto resize = [this] {
        if (layout_.width > 0 && layout_.height > 0) layout_.Form_Resize(layout_.width, layout_.height);
    };

    if (is_layout_box(b)) {
        title = with_parent;
        editor_.aufbauen(b);
        editor_.TagPositionAnzeigen();
        PageControl& editor = control("Frame_Tagdefinition");
        const TwipRect& place = box(b).state().place;
        editor.state().visible = true;
        editor.state().place.left = place.left;
        // The editor sits directly under the shown box, lower by layout_.baum_links.
        editor.state().place.top = place.top + place.height + layout_.baum_links;
        control("SyntaxTest").state().enabled = true;
        control("FrameSyntaxTest").state().visible = true;
        resize();
        request(control("Tag_Input"), ViewRequest::Focus);
    } else if (b == 0 || b == 11) {
        resize();
    } else if (b == 13 || b == 18) {
        title = with_parent;
    } else if (b == kBoxIncludeFile) {
        title = with_parent;
        resize();
    }
    control("Überschrift_Titel").state().caption = title;
    changed();
}

void Optionen::user_expanded(const std::string& key, bool expanded) {
    tree_.set_expanded(key, expanded);
    changed();
}

// ---------------------------------------------------------------- reload and language

std::string Optionen::caption_text() const { return product_name() + " " + inq("Optionen", "Options"); }

// Pages are filled in kFillOrder; the include file's script page is refilled by setting the path
// after the pages, not by the loop.
void Optionen::InitDialog() {
    log_line("Optionen InitDialog START");
    auto profile = aktuelles_profil();
    caption_ = caption_text() + " - " + (profile ? profile->Name() : std::string());
    control("SyntaxTest").state().enabled = false;
    for (PageSlot slot : kFillOrder) {
        // Without a profile page nothing would raise BaumAnpassen during the fill, so the tree is
        // rebuilt here directly.
        if (slot == PageSlot::CProfil1 && seite(slot) == nullptr) {
            // The profile page raises BaumAnpassen while it fills; until it
            // exists, the tree follows the profile at its place.
            OptionenBaumAufbauen();
            continue;
        }
        seite_laden(slot);
    }
    include_.set_path(profilwert(kSetZantoscriptFile));
    log_line("Optionen InitDialog END");
    changed();
}

void Optionen::InitLanguage() {
    log_line("Optionen InitLaguage START");
    // The editor's texts come first so the title and tag hints shown below already use the new
    // language.
    editor_.language_texts();
    editor_.TagHinweiseSetzen();
    if (ZNLanguage* current = aktuelle_sprache()) current->InitForm(*this);
    auto profile = aktuelles_profil();
    caption_ = caption_text() + (profile ? " - " + profile->Name() : std::string());
    for (int b = 0; b < kPageBoxCount; ++b)
        tree_.set_text(PageTree::key_of(b), inq("Optionen", page_boxes()[static_cast<size_t>(b)].tag));
    // Every further HTML_ID_Eintrag element copies element 0's caption, counting up from 1 until
    // the first index with no control.
    if (PageControl* first = find("HTML_ID_Eintrag", 0)) {
        for (int i = 1; PageControl* entry = find("HTML_ID_Eintrag", i); ++i)
            entry->state().caption = first->state().caption;
    }
    control("ZNSDateiBezeichnung").state().caption = inq("Optionen", "ZNSFile");
    // The title is worked out again from the selected node, with the parent's text before it for a
    // layout box, as NodeClick does.
    if (const PageTreeNode* node = tree_.node(tree_.selected())) {
        if (is_layout_box(node->tag)) {
            const PageTreeNode* parent = tree_.node(node->parent);
            control("Überschrift_Titel").state().caption =
                (parent != nullptr ? parent->text + ", " : std::string()) + node->text;
            editor_.show_description();
            editor_.TagPositionAnzeigen();
        } else {
            control("Überschrift_Titel").state().caption = node->text;
        }
    }
    // Each existing page then takes its own captions.
    for (PageSlot slot : all_page_slots())
        if (OptionPage* page = seite(slot)) page->InitLanguage();
    log_line("Optionen InitLaguage END");
    changed();
}

void Optionen::seite_laden(PageSlot slot) {
    // An empty slot is skipped.
    if (OptionPage* page = seite(slot)) page->InitDialog();
}

// Assigning to the slot's unique_ptr destroys the page it held; the new page gets the same event
// connections as the pages made at load.
void Optionen::seite_einsetzen(PageSlot slot, std::unique_ptr<OptionPage> page) {
    auto& held = pages_[static_cast<size_t>(slot)];
    held = std::move(page);
    if (held) connect_events(*held);
    changed();
}

// Returns the page of the first slot that maps to the box, or null when that slot is empty.
OptionPage* Optionen::seite_in_box(int box) const {
    for (PageSlot slot : all_page_slots())
        if (page_slot_box(slot) == box) return seite(slot);
    return nullptr;
}

// ---------------------------------------------------------------- OK and Cancel

void Optionen::OK_Click() {
    // A click on OK takes the focus from the template text box, whose losing
    // it stores an edit; OK by keyboard must not lose that edit.
    editor_.Tag_Input_LostFocus();
    // OK stores the edits and hides the dialog with ok_ set.
    profilaenderungen_uebernehmen();
    verbergen(true);
}

void Optionen::Abbrechen_Click() {
    editor_.Tag_Input_LostFocus();
    // The selected node is remembered first; when the user does not answer Yes, Cancel returns and
    // everything stays as it is.
    const std::string remembered = tree_.selected();
    if (profilaenderungen_verwerfen_fragen() != ID_YES) return;
    auswahl_zuruecknehmen();
    // Taking the changes back filled the pages again, which asks for a new
    // directory tree; when the tree the main window shows was built from
    // these very settings, it stays, and with it the user's ticks. After a
    // profile chosen in the dialog it is that profile's tree that is built.
    if (tree_basis() == baumgrundlage_beim_oeffnen_) TreeRebuildRequested = false;
    // Selecting the remembered node again; when that leaves no node selected, the profile node is
    // shown instead.
    tree_.select(remembered);
    if (tree_.selected().empty()) tree_.select(PageTree::key_of(kBoxProfile));
    Optionen_Baum_NodeClick(tree_.selected());
    verbergen(false);
}

// Only unload mode 0 is treated as Cancel and answers true; every other mode answers false and
// does nothing.
bool Optionen::Form_QueryUnload(int unload_mode) {
    if (unload_mode != 0) return false;
    Abbrechen_Click();
    return true;
}

// Opening resets ok_ and records the state Cancel compares against: the language ID (empty without
// a current language) and the tree basis.
void Optionen::zeigen() {
    shown_ = true;
    ok_ = false;
    // What Cancel goes back to: the language the dialog opened with, which
    // the general page changes the moment it is chosen. A profile chosen or
    // saved under a new name stays: it is loaded, and the registry names it
    // for the next start.
    const ZNLanguage* language = aktuelle_sprache();
    sprache_beim_oeffnen_ = language != nullptr ? language->SprachID() : std::string();
    baumgrundlage_beim_oeffnen_ = tree_basis();
    changed();
}

void Optionen::auswahl_zuruecknehmen() {
    const ZNLanguage* language = aktuelle_sprache();
    // Nothing happens when no language was recorded, none is current, or the current one is still
    // the recorded one; otherwise the recorded language is chosen, the main window is told if a
    // hook is set, and the dialog's texts are renewed.
    if (!sprache_beim_oeffnen_.empty() && language != nullptr && language->SprachID() != sprache_beim_oeffnen_) {
        sprache_waehlen(sprache_beim_oeffnen_);
        if (page_services().main_window_language) page_services().main_window_language();
        InitLanguage();
    }
}

void Optionen::verbergen(bool by_ok) {
    shown_ = false;
    ok_ = by_ok;
    changed();
}

// ---------------------------------------------------------------- the one instance

Optionen& optionen() {
    // The first call runs the whole load step of the constructor; later calls return the same
    // dialog.
    auto& dialog = instance();
    if (!dialog) dialog = std::make_unique<Optionen>();
    return *dialog;
}

bool optionen_vorhanden() { return instance() != nullptr; }

// Destroys the dialog; the next optionen() builds and loads a new one.
void optionen_freigeben() { instance().reset(); }

// After registration, a profile reload refills the dialog, building it first when it does not
// exist.
void optionen_anmelden() { profile_hooks().options_dialog_reload = [] { optionen().InitDialog(); }; }

// Writes nothing when the dialog was never built or no positive size is known; otherwise both
// sides go to the registry rounded to whole numbers.
void optionen_groesse_speichern() {
    if (!optionen_vorhanden()) return;
    const DialogLayout& layout = optionen().layout();
    if (layout.width <= 0 || layout.height <= 0) return;
    registry_schreiben("Administration", "owidth", std::to_string(static_cast<int32_t>(std::nearbyint(layout.width))));
    registry_schreiben("Administration", "oheigth",
                       std::to_string(static_cast<int32_t>(std::nearbyint(layout.height))));
}

}  // namespace galvora
