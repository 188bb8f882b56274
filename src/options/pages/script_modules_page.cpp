/*
 * Edits a collection of script modules: a combo box lists them, an editor shows the chosen one's
 * text, and buttons create a module, delete one or delete all. FuelleModulliste rebuilds the list
 * items and item_modules_ side by side, so list index i and item_modules_[i] name the same module.
 * ZeigeModul turns the chosen index into current_, which the syntax test, status reset and
 * store_edit all act on and which is null when nothing is chosen. Each action that alters the list
 * refills it and only then shows a module, because ZeigeModul reads the index that refilling sets.
 */
#include "options/pages/script_modules_page.h"


#include "foundation/messages.h"
#include "options/editor_text.h"
#include "options/page_services.h"
#include "profile/profile_lists.h"
#include "profile/script_modules.h"
#include "script/compiler.h"
#include "script/engine.h"

namespace galvora {

namespace {

constexpr const char* kCompilerTitle = "ZantoScript Compiler";

}  // namespace

// Maps a module status to the image key of its list item; any status other than the three named
// ones gets an empty key.
std::string module_status_image(int32_t status) {
    switch (status) {
        case kModuleCompileError: return "rot";
        case kModuleNotCompiled: return "gold";
        case kModuleCompiled: return "grün";
        default: return {};
    }
}

CZantoScript::CZantoScript(ZNModule& modules) : OptionPage("CZantoScript", 8400, 5880), modules_(&modules) {
    using K = PageControlKind;
    auto& list = add(K::ComboBox, "Modulliste", "", "", {0, 0, 3600, 330});
    auto& create = add(K::Button, "Modul_Neu_Button", "New", "neu", {3720, 0, 1200, 345});
    auto& remove = add(K::Button, "Modul_löschen_Button", "Delete", "löschen", {5040, 0, 1200, 345});
    auto& remove_all = add(K::Button, "ModulAlleLöschen_Button", "DeleteAll", "alle löschen", {6360, 0, 1560, 345});
    add(K::Custom, "ModulInhalt", "", "", {0, 480, 8400, 5400});
    editor_.Move(0, 0, 8400, 5400);
    // Every edit in the editor marks the page changed.
    editor_.set_listener([this] { changed(); });

    on(list, ControlEvent::GotFocus, [this](ControlEventArgs& args) { request(args.control, ViewRequest::DropDown); });
    on(list, ControlEvent::Click, [this](ControlEventArgs&) { ZeigeModul(); });
    on(create, ControlEvent::Click, [this](ControlEventArgs&) { new_module(); });
    // Deletes by the item's text, which FuelleModulliste fills with the module's name; after the
    // refill the first remaining module, if any, is shown.
    on(remove, ControlEvent::Click, [this](ControlEventArgs&) {
        const PageControl& box = control("Modulliste");
        if (box.state().value >= 0 && box.state().value < static_cast<int32_t>(box.state().items.size()))
            delete_module(box.state().items[static_cast<size_t>(box.state().value)].text);
        FuelleModulliste();
        ZeigeModul();
    });
    on(remove_all, ControlEvent::Click, [this](ControlEventArgs&) {
        // Works on a copy of the items taken before any module is deleted, so the loop does not
        // walk the list it later refills.
        const std::vector<ListItem> items = control("Modulliste").state().items;
        for (const ListItem& item : items) delete_module(item.text);
        FuelleModulliste();
        ZeigeModul();
    });
    editor_.connect(PageEvent::SyntaxTest, [this] { syntax_test(); });
    editor_.connect(PageEvent::SyntaxStatusReset, [this] { status_reset(); });
    // Leaving the editor is what writes its text into the module; typing alone does not.
    editor_.text_lost_focus = [this] { store_edit(); };
}

void CZantoScript::BottomBorderHeight(int32_t twips) { editor_.BottomBorderHeight(twips); }

void CZantoScript::fill() {
    // The editor starts disabled and is enabled again only by ZeigeModul when a module is chosen.
    editor_.Enabled(false);
    FuelleModulliste();
    ZeigeModul();
}

void CZantoScript::language_texts() {
    editor_.InitLanguage();
    editor_.Titel(text_of("ModuleContent"));
    // The chooser of the module shown has no caption beside it.
    control("Modulliste").state().accessible_name = text_of("Module");
}

void CZantoScript::resized() { editor_.fill_below(control("ModulInhalt"), Width(), Height()); }

// Rebuilds the list from the module collection, keyed "M" plus the name. With no modules the box
// stays disabled with index -1; otherwise the first item is chosen.
void CZantoScript::FuelleModulliste() {
    PageControl& list = control("Modulliste");
    list.set_enabled(false);
    list.state().items.clear();
    list.state().text.clear();
    list.state().value = -1;
    item_modules_.clear();
    for (const auto& module : *modules_) {
        list.state().items.push_back({module->Name(), "M" + module->Name(), module_status_image(module->status())});
        item_modules_.push_back(module);
    }
    if (!item_modules_.empty()) {
        list.set_enabled(true);
        list.state().value = 0;
    }
}

void CZantoScript::ZeigeModul() {
    const PageControl& list = control("Modulliste");
    const int32_t chosen = list.state().value;
    // Delete and delete-all are enabled only while a valid item is chosen, so with an empty list
    // both are off.
    const bool any = chosen >= 0 && chosen < static_cast<int32_t>(item_modules_.size());
    control("Modul_löschen_Button").set_enabled(any);
    control("ModulAlleLöschen_Button").set_enabled(any);
    if (!any) {
        current_ = nullptr;
        editor_.ModulInhalt("");
        editor_.Enabled(false);
        changed();
        return;
    }
    current_ = item_modules_[static_cast<size_t>(chosen)];
    // The status is read before the text is loaded and written back after, so the module keeps the
    // status it had whatever loading the text triggers.
    const int32_t status = current_->status();
    editor_.ModulInhalt(current_->inhalt());
    editor_.Enabled(true);
    current_->status(status);
    set_item_image(status);
    editor_.focus_text();
    changed();
}

// Changes only the chosen item's image; with no valid choice it does nothing.
void CZantoScript::set_item_image(int32_t status) {
    PageControl& list = control("Modulliste");
    const int32_t chosen = list.state().value;
    if (chosen >= 0 && chosen < static_cast<int32_t>(list.state().items.size()))
        list.state().items[static_cast<size_t>(chosen)].image_key = module_status_image(status);
}

void CZantoScript::new_module() {
    // With no creation service set, or when it yields nothing, the page stays as it is.
    const std::shared_ptr<ZNModul> created =
        page_services().modul_neu ? page_services().modul_neu(*modules_) : nullptr;
    if (!created) return;
    FuelleModulliste();
    PageControl& list = control("Modulliste");
    // Finds the new module's item by key; if none matches, the first item set by the refill stays
    // chosen.
    for (size_t i = 0; i < list.state().items.size(); ++i)
        if (list.state().items[i].key == "M" + created->Name()) list.state().value = static_cast<int32_t>(i);
    ZeigeModul();
}

void CZantoScript::delete_module(const std::string& name) {
    // An unknown name is ignored.
    if (modules_->item(name) == nullptr) return;
    modules_->remove(name);
    // The module's compiled functions go with it.
    if (ZNS* engine = zns()) engine->fkt_oba.lösche_modul(name);
}

// Compiles the editor's current text, not the stored one, under the module's name, marks the
// module compiled or failed, and reports the compiler's message.
void CZantoScript::syntax_test() {
    if (!current_) return;
    const std::string name = current_->Name();
    const std::string text = editor_.ModulInhalt();
    if (zns() == nullptr) script_objekt_anlegen();
    const int32_t result = uebersetze(0, 1, name, text);
    int style = MB_ICON_INFORMATION;
    if (result != 0) {
        set_item_image(kModuleCompileError);
        // The compiler counts in the stored text, whose lines end in CR LF.
        editor_.ModulPos(editor_position(text, fehler_position()));
        current_->status(kModuleCompileError);
        style = MB_ICON_EXCLAMATION;
    } else {
        set_item_image(kModuleCompiled);
        current_->status(kModuleCompiled);
    }
    // The message is taken before the compiled functions are cleared.
    const std::string compiler_text = fehlermeldung();
    // A test leaves nothing compiled behind.
    zns()->fkt_oba.lösche_ausser_intern();
    changed();
    // The message names the module's kind: a module of the profile or one of
    // the include script file.
    const char* key = modules_ == &ProfileModules() ? "ErrProfileModuleLastErr" : "ErrModuleLastErr";
    meldung(kCompilerTitle, style, key, {name, Meldungsargument::mit_zeilen(compiler_text)});
}

// Marks the chosen module as not compiled, in both the module and its list image.
void CZantoScript::status_reset() {
    if (!current_) return;
    current_->status(kModuleNotCompiled);
    set_item_image(kModuleNotCompiled);
    changed();
}

void CZantoScript::store_edit() {
    if (!current_) return;
    const std::string text = editor_.ModulInhalt();
    // Line ends alone are no edit (a module read with LF keeps them).
    if (editor_text(current_->inhalt()) == editor_text(text)) return;
    // The module is flagged as altered before its text is replaced.
    current_->verändert(true);
    current_->inhalt(text);
}

}  // namespace galvora
