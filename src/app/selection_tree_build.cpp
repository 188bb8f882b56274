#include "app/selection_tree_build.h"

#include <filesystem>
#include <set>
#include <string>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "app/base_directory.h"
#include "app/main_window.h"
#include "app/run_start.h"
#include "foundation/file_helpers.h"
#include "foundation/language.h"
#include "foundation/log.h"
#include "foundation/messages.h"
#include "foundation/registry.h"
#include "foundation/sorting.h"
#include "foundation/stop_check.h"
#include "foundation/text_codec.h"
#include "generation/output_albums.h"
#include "generation/output_paths.h"
#include "generation/run_port.h"
#include "generation/run_state.h"
#include "generation/picture_scanner.h"
#include "generation/settings_access.h"
#include "image/picture_type.h"
#include "profile/profiles.h"
#include "profile/script_modules.h"
#include "profile/settings_table.h"

namespace galvora {

namespace {

std::string count_text(const std::string& name, int32_t count) { return name + " (" + std::to_string(count) + ")"; }

AuswahlKnoten* add_leaf(AuswahlBaum& tree, AuswahlKnoten& parent, const std::string& key, const std::string& name,
                        int32_t count) {
    AuswahlKnoten* leaf = tree.add_child(parent, key, count_text(name, count));
    if (leaf == nullptr) return nullptr;
    leaf->tag_name = name;
    leaf->tag_count = count;
    return leaf;
}

AuswahlKnoten* add_top(AuswahlBaum& tree, const Startdialog& window) {
    AuswahlKnoten* top = tree.add_top("K" + window.basisverzeichnis, window.basisverzeichnis_tag);
    top->bold = true;
    top->colour = kTreeGroupColour;
    return top;
}

// The run's output folders inside the base folder: the clone folder when
// clones are made, else the base folder, with its thumbnail, page and
// decoration folders.
Ausgabeordner output_folders(const Startdialog& window) {
    const bool clones = !window.cloneverzeichnis.empty() && setting_is_one(kSetGenerateClones);
    return Ausgabeordner(window.basisverzeichnis, clones ? window.cloneverzeichnis : window.basisverzeichnis);
}

void deselection_apply(Startdialog& window) {
    if (!auswahl_merken()) return;
    log_line("Selection-Tree Deselection START");
    auto profile = aktuelles_profil();
    std::error_code ec;
    auto lines = read_text_lines(abwahldatei(window.basisverzeichnis, profile ? profile->Name() : ""), ec);
    if (lines) {
        for (const std::string& line : *lines) {
            if (AuswahlKnoten* node = window.baum.find("K" + line)) node->ticked = false;
        }
    }
    log_line("Selection-Tree Deselection END");
}

// The sub-folders of `folder` that can be picture directories: neither one of
// the run's output folders nor a folder another gallery wrote (one holding
// the program's record), nor hidden, nor a link out of the base folder.
// With `named`, the log names such a link unless `named` holds it already
// (a build reads a folder twice when it sorts by picture count, and the
// next build reads it again).
std::vector<Verzeichnissatz> bildverzeichnisse_in(const Ausgabeordner& output, const std::string& folder,
                                                  const std::vector<ExtensionEntry>& patterns,
                                                  std::set<std::string>* named) {
    std::vector<Verzeichnissatz> records = verzeichnis_einlesen(folder);
    std::erase_if(records, [&](const Verzeichnissatz& r) {
        const std::string path = folder + "/" + r.name;
        if (versteckter_name(r.name) || output.enthaelt(path)) return true;
        if (baumeintrag_nehmen(path, false)) return galerieordner(path, patterns);
        if (named != nullptr && named->insert(path).second) link_nicht_genommen_melden(path);
        return true;
    });
    return records;
}

// Whether a folder below `base`, one or two levels down, holds pictures:
// what a level-0 profile leaves out of a folder of albums. Only a hint: the
// folders looked at are no part of the tree, so a link among them is not
// named in the log.
bool pictures_below(const Startdialog& window, const std::string& base, bool oracle) {
    const Ausgabeordner output = output_folders(window);
    const std::vector<ExtensionEntry>& patterns = window.AcceptedExtensions;
    const std::vector<Verzeichnissatz> folders = bildverzeichnisse_in(output, base, patterns, nullptr);
    for (const Verzeichnissatz& folder : folders)
        if (bilddateien_zaehlen(base + "/" + folder.name, window.AcceptedExtensions, oracle) > 0) return true;
    for (const Verzeichnissatz& folder : folders)
        for (const Verzeichnissatz& sub : bildverzeichnisse_in(output, base + "/" + folder.name, patterns, nullptr))
            if (bilddateien_zaehlen(base + "/" + folder.name + "/" + sub.name, window.AcceptedExtensions, oracle) > 0)
                return true;
    return false;
}

void build_level1(Startdialog& window, const std::string& base, bool oracle) {
    const Ausgabeordner output = output_folders(window);
    std::vector<Verzeichnissatz> records =
        bildverzeichnisse_in(output, base, window.AcceptedExtensions, &window.genannte_links);
    for (Verzeichnissatz& record : records)
        record.bildanzahl = bilddateien_zaehlen(base + "/" + record.name, window.AcceptedExtensions, oracle);
    verzeichnisse_sortieren(records, DirSortKind, DirSortDirection);
    AuswahlBaum& tree = window.baum;
    for (const Verzeichnissatz& record : records) {
        if (record.bildanzahl > 0) {
            log_line("Selection-Tree BUILD SubPath " + record.name);
            AuswahlKnoten* top = add_top(tree, window);
            if (add_leaf(tree, *top, "K" + record.name, record.name, record.bildanzahl)) {
                tree.directory_count += 1;
                tree.picture_count += record.bildanzahl;
            }
        }
        window.gesamtfortschritt.Text(AuswahlTextSetzen(tree.directory_count, tree.picture_count));
    }
}

void build_level2(Startdialog& window, const std::string& base, bool oracle) {
    const Ausgabeordner output = output_folders(window);
    std::vector<Verzeichnissatz> groups =
        bildverzeichnisse_in(output, base, window.AcceptedExtensions, &window.genannte_links);
    auto sub_folders = [&](const Verzeichnissatz& group) {
        return bildverzeichnisse_in(output, base + "/" + group.name, window.AcceptedExtensions,
                                    &window.genannte_links);
    };
    if (DirSortKind == kSortPictureCount) {
        for (Verzeichnissatz& group : groups) {
            group.bildanzahl = 0;
            for (const Verzeichnissatz& sub : sub_folders(group))
                group.bildanzahl +=
                    bilddateien_zaehlen(base + "/" + group.name + "/" + sub.name, window.AcceptedExtensions, oracle);
        }
    }
    verzeichnisse_sortieren(groups, DirSortKind, DirSortDirection);
    AuswahlBaum& tree = window.baum;
    for (const Verzeichnissatz& group : groups) {
        std::vector<Verzeichnissatz> subs = sub_folders(group);
        for (Verzeichnissatz& sub : subs)
            sub.bildanzahl =
                bilddateien_zaehlen(base + "/" + group.name + "/" + sub.name, window.AcceptedExtensions, oracle);
        verzeichnisse_sortieren(subs, DirSortKind, DirSortDirection);
        AuswahlKnoten* group_node = nullptr;
        for (const Verzeichnissatz& sub : subs) {
            if (sub.bildanzahl <= 0) continue;
            AuswahlKnoten* top = add_top(tree, window);
            if (group_node == nullptr) {
                group_node = tree.add_child(*top, "K" + group.name, group.name);
                if (group_node == nullptr) break;
                group_node->tag_name = group.name;
                group_node->bold = true;
                group_node->colour = kTreeGroupColour;
                log_line("Selection-Tree BUILD SubPath " + group.name);
            }
            log_line("Selection-Tree BUILD SubSubPath " + sub.name);
            if (add_leaf(tree, *group_node, "K" + group.name + "/" + sub.name, sub.name, sub.bildanzahl)) {
                tree.directory_count += 1;
                tree.picture_count += sub.bildanzahl;
            }
        }
        window.gesamtfortschritt.Text(AuswahlTextSetzen(tree.directory_count, tree.picture_count));
    }
}

// The ticks of the tree's leaves, by key.
using Ticks = std::unordered_map<std::string, bool>;

// Reads the tree of `base` (the base directory when the build began). The
// leaves of `kept` keep those ticks; the others are ticked as the
// deselection file says.
void build_tree(Startdialog& window, const std::string& base, int32_t level, const Ticks& kept) {
    log_line("Selection-Tree BUILD START");
    log_line("Selection-Tree BUILD BasePath " + base);
    window.mauszeiger = kZeigerSanduhr;
    window.gesamtfortschritt.Text(inq("Startdialog", "DirRead"));
    run_port().process_events();
    try {
        set_photo_cd_resolution(setting_int(kSetPcdFormat));
    } catch (const std::exception&) {
        // A faulty number leaves the resolution as it was.
    }

    auto remember_base = [&] {
        if (auto profile = aktuelles_profil()) registry_schreiben("ProfilesLastData", profile->Name(), base);
        log_line("Selection-Tree BUILD END");
    };
    bool oracle = false;
    if (orakel_gesetzt()) {
        if (ModuleUebersetzen() != kModuleCompiled || !orakel_uebersetzen()) {
            // The previous tree stays; the base directory is still remembered.
            remember_base();
            return;
        }
        oracle = true;
    }

    // The base folder whose tree is read is the one the read gate takes
    // pictures from (a run sets it again as it starts).
    std::string tree_base = base;
    while (tree_base.size() > 1 && tree_base.back() == '/') tree_base.pop_back();
    lauf_auftrag().basisverzeichnis = tree_base;
    if (window.genannte_links_basis != tree_base) {
        window.genannte_links.clear();
        window.genannte_links_basis = tree_base;
    }
    window.baum.clear();
    run_port().process_events();
    window.AcceptedExtensions = DateiendungenErmitteln();
    AuswahlBaum& tree = window.baum;
    if (level == 0) {
        const int32_t count = bilddateien_zaehlen(base, window.AcceptedExtensions, oracle);
        if (count > 0) {
            AuswahlKnoten* node = tree.add_top("K" + base, count_text(window.basisverzeichnis_tag, count));
            node->tag_name = window.basisverzeichnis_tag;
            node->tag_count = count;
            tree.directory_count = 1;
            tree.picture_count = count;
        } else {
            tree.nur_basisordner = pictures_below(window, base, oracle);
        }
    } else if (level == 1 || level == 2) {
        if (level == 1) {
            build_level1(window, base, oracle);
        } else {
            build_level2(window, base, oracle);
        }
        if (tree.top() == nullptr)
            tree.bilder_im_basisordner = bilddateien_zaehlen(base, window.AcceptedExtensions, oracle) > 0;
    }

    if (AuswahlKnoten* top = tree.top()) {
        deselection_apply(window);
        for (AuswahlKnoten* node : tree.nodes()) {
            const auto tick = kept.find(node->key);
            if (node->is_leaf() && tick != kept.end()) node->ticked = tick->second;
        }
        tree.AuswahlSymboleSetzen(*top);
    }
    tree.AuswahlZaehlen();
    window.gesamtfortschritt.Text(auswahl_zeile(tree));
    remember_base();
}

void build(Startdialog& window, int32_t level, const Ticks& kept) {
    // The build lets the window process its messages; a second build asked
    // for meanwhile (F5, another base directory) would pull the tree from
    // under this one. The field shows the base directory this build reads.
    if (window.baum_im_aufbau) return;
    struct Building {
        Startdialog& window;
        explicit Building(Startdialog& w) : window(w) { window.baum_im_aufbau = true; }
        ~Building() {
            window.baum_im_aufbau = false;
            window.mauszeiger = kZeigerNormal;
            vorgemerktes_schliessen(window);
        }
    } building(window);
    const std::string base = window.basisverzeichnis;
    try {
        build_tree(window, base, level, kept);
    } catch (const GalvoraError& e) {
        // A profile whose picture-type switches or filter values are no
        // numbers gives no directories.
        window.baum.clear();
        window.gesamtfortschritt.Text(AuswahlTextSetzen(0, 0));
        fehler_melden(e.info());
        log_line("Selection-Tree BUILD END");
    }
}

}  // namespace

void AuswahlBaumAufbauen(Startdialog& window, int32_t level) { build(window, level, {}); }

std::vector<std::string> ordner_der_ebene(const Startdialog& window, int32_t level) {
    std::string base = window.basisverzeichnis;
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    if (level == 0) return {base};
    const Ausgabeordner output = output_folders(window);
    std::vector<std::string> folders;
    for (const Verzeichnissatz& folder : bildverzeichnisse_in(output, base, window.AcceptedExtensions, nullptr)) {
        const std::string path = base + "/" + folder.name;
        if (level == 1) {
            folders.push_back(path);
            continue;
        }
        for (const Verzeichnissatz& sub : bildverzeichnisse_in(output, path, window.AcceptedExtensions, nullptr))
            folders.push_back(path + "/" + sub.name);
    }
    return folders;
}

std::vector<OrdnerAndererEbene> ordner_anderer_ebenen(const Startdialog& window, int32_t level, bool oracle,
                                                      const std::set<std::string>& unticked) {
    std::string base = window.basisverzeichnis;
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    const Ausgabeordner output = output_folders(window);
    const std::vector<ExtensionEntry>& patterns = window.AcceptedExtensions;
    std::vector<OrdnerAndererEbene> found;
    // The folders at depth `depth`, below none the user left out.
    const auto look = [&](const auto& self, const std::string& folder, int32_t depth) -> void {
        if (unticked.count(folder) != 0 || CancelRequested || stop_asked()) return;
        if (depth != level) {
            if (const int32_t count = bilddateien_zaehlen(folder, patterns, oracle); count > 0)
                found.push_back({folder, count, depth});
        }
        if (depth == 2) return;
        for (const Verzeichnissatz& sub : bildverzeichnisse_in(output, folder, patterns, nullptr))
            self(self, folder + "/" + sub.name, depth + 1);
    };
    look(look, base, 0);
    return found;
}

void AuswahlBaumNeuEinlesen(Startdialog& window, int32_t level) {
    Ticks ticks;
    for (const AuswahlKnoten* node : window.baum.nodes())
        if (node->is_leaf()) ticks.emplace(node->key, node->ticked);
    build(window, level, ticks);
}

}  // namespace galvora
