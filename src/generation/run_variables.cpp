/*
 * Fills the script variables that hold for a whole run from a Lauf: its folder paths, counts and
 * byte totals, and the links to the index page and to the first and last thumbnail page.
 * laufvariablen_setzen chains the parts in a fixed order: profile name, then laufzahlen_setzen,
 * then the `_init` hook with its output discarded, then laufverweise_setzen. Every value goes
 * through variable_setzen into the references the Lauf holds, so a reference that was never made
 * is skipped.
 */
#include "generation/run_variables.h"

#include <algorithm>

#include "foundation/program_info.h"
#include "foundation/string_helpers.h"
#include "generation/picture_pages.h"
#include "generation/run.h"
#include "generation/script_glue.h"
#include "generation/script_variables.h"
#include "generation/settings_access.h"
#include "generation/thumbnail_pages.h"
#include "profile/profiles.h"

namespace galvora {

void laufpfade_setzen(const Lauf& lauf) {
    const Skriptvariablen& v = lauf.variablen;
    const LaufAuftrag& auftrag = lauf.auftrag;
    variable_setzen(v.galvora_absolute, program_folder().string());
    variable_setzen(v.base_absolute, auftrag.basisverzeichnis);
    variable_setzen(v.clone_absolute, auftrag.cloneverzeichnis);
}

// The setting is compared as text, so " 1" or "01" match no branch and leave thumb_dim as it was.
// setting_int throws GalvoraError 13 when the chosen size is not an integer. With side "4", width
// 200 and height 150, thumb_dim becomes 200.
void thumb_dim_setzen(const Skriptvariablen& v) {
    const std::string& side = setting_text(kSetThumbSelectedSide);
    const ZNSWertRef& dim = v.thumb_dim;
    if (side == "1") {
        variable_setzen(dim, setting_int(kSetThumbSize));
    } else if (side == "2") {
        variable_setzen(dim, setting_int(kSetThumbWidth));
    } else if (side == "3") {
        variable_setzen(dim, setting_int(kSetThumbHeight));
    } else if (side == "4") {
        variable_setzen(dim, std::max(setting_int(kSetThumbWidth), setting_int(kSetThumbHeight)));
    }
}

void laufverweise_setzen(Lauf& lauf) {
    Laufzustand& run = lauf.zustand;
    const Skriptvariablen& v = lauf.variablen;
    const LaufAuftrag& auftrag = lauf.auftrag;
    const int level = auftrag.auswertelevel;

    // Without an index page the name and the link are cleared, so nothing from a run before
    // survives. up_slot becomes kNoSetting.
    if (run.IndexErzeugen) {
        run.Indexseitenname = setting_text(kSetHtmlIndexFilename);
        const std::string base_prefix = setting_is_one(kSetHtmlIndexInBasedir) ? "../" : "";
        // For example, at level 2 with the index in the base folder, name "index" and HtmlEndung
        // ".html", this gives "../../index.html" before URL encoding.
        run.Indexverweis =
            url_kodieren(std::string(level == 2 ? "../" : "") + base_prefix + run.Indexseitenname + run.HtmlEndung);
        run.up_slot = kSetHtmlUp;
    } else {
        run.Indexseitenname.clear();
        run.Indexverweis.clear();
        run.up_slot = kNoSetting;
    }

    // The first and last directory that gets thumbnail pages: a directory
    // without pictures gets none, and a link to it would lead nowhere.
    const Laufgrenzen grenzen = laufgrenzen(auftrag.verzeichnisse);
    // Returning here leaves file_prefix and the first and last variables with whatever they held
    // before.
    if (!run.ThumbseitenErzeugen || grenzen.erstes == nullptr) return;
    const Verzeichnissatz& first = *grenzen.erstes;
    const Verzeichnissatz& last = *grenzen.letztes;
    std::string first_prefix, last_prefix;
    // Level 0 takes file_prefix from the HTML default setting and uses no path prefix. Level 1
    // uses no prefix either. Level 2 goes up one folder and into each directory's group folder.
    if (level == 0) {
        variable_setzen(v.file_prefix, setting_text(kSetHtmlDefault));
    } else if (level == 2) {
        first_prefix = "../" + first.gruppe + "/";
        last_prefix = "../" + last.gruppe + "/";
    }
    const Seitenplanregeln rules = seitenplanregeln(lauf);
    int32_t first_page = 0, last_page = 0;
    if (rules.split) {
        // The product is taken in 64 bits so that rows times thumbnails cannot overflow. With 23
        // pictures and 4 rows of 5, last_page = 22 / 20 + 1 = 2; with 20 pictures it is 1. Without
        // splitting, both page numbers stay 0.
        const int64_t per_page = static_cast<int64_t>(run.ZeilenProSeite) * run.ThumbsProZeile;
        first_page = 1;
        last_page = static_cast<int32_t>((static_cast<int64_t>(last.bildanzahl) - 1) / per_page + 1);
    }
    const std::string first_name = thumbseitenname(first, first_page, rules);
    const std::string last_name = thumbseitenname(last, last_page, rules);
    variable_setzen(v.first_doc, first_name);
    variable_setzen(v.last_doc, last_name);
    // Not URL-encoded: a script gets the names as they are and encodes them
    // where it writes them into a link, as the thumbnail templates do.
    variable_setzen(v.first_ref, first_prefix + first_name + run.HtmlEndung);
    variable_setzen(v.last_ref, last_prefix + last_name + run.HtmlEndung);
    // The page-level first and last variables are emptied, so a run never shows the values of an
    // earlier directory.
    for (const ZNSWertRef* empty : {&v.first_page_doc, &v.last_page_doc, &v.first_page_ref, &v.last_page_ref}) {
        variable_setzen(*empty, "");
    }
}

// The base counts and the byte total come from the order, but count_all_files comes from the run
// state. Both byte variables get the same total, stored as a double once it exceeds 32 bits.
void laufzahlen_setzen(const Lauf& lauf) {
    const Laufzustand& run = lauf.zustand;
    const Skriptvariablen& v = lauf.variablen;
    const LaufAuftrag& auftrag = lauf.auftrag;
    variable_setzen(v.count_base_all_path, auftrag.basis_verzeichnisanzahl);
    variable_setzen(v.count_base_all_files, auftrag.basis_bildanzahl);
    variable_setzen(v.count_all_path, static_cast<int32_t>(auftrag.verzeichnisse.size()));
    variable_setzen(v.count_all_files, run.BilderGesamt);
    variable_setzen_bytes(v.size_byte_all, auftrag.bildbytes_gesamt);
    variable_setzen_bytes(v.size_byte_all_original, auftrag.bildbytes_gesamt);
}

void laufvariablen_setzen(Lauf& lauf) {
    auto profile = aktuelles_profil();
    // Without a current profile, `profile` becomes the empty text.
    variable_setzen(lauf.variablen.profile, profile ? profile->Name() : std::string());
    laufzahlen_setzen(lauf);
    // The hook runs before the references are set: it sees the page names of
    // the run before (or none), and the references set below win over
    // whatever it stores in them.
    skriptfunktion_ausfuehren(0, "_init");
    laufverweise_setzen(lauf);
}

}  // namespace galvora
