/*
 * Plans and writes a directory's thumbnail pages as the picture loop drives them. The free
 * functions derive page names, row and page counts and the prev/next links from the directory
 * records and the settings; Thumbseiten holds the one open page, its counters and its plan. The
 * loop calls verzeichnis_beginnen once per directory, then zelle_oeffnen, zelle_schreiben and
 * zelle_schliessen for each picture. The first cell of a page opens it, and the cell that fills it
 * or is the directory's last picture finishes and commits it. Each directory's record counts its
 * opened pages, which the next directory's continuous links read.
 */
#include "generation/thumbnail_pages.h"

#include <algorithm>
#include <limits>

#include "foundation/error.h"
#include "foundation/path_helpers.h"
#include "foundation/string_helpers.h"
#include "generation/output_paths.h"
#include "generation/page_commit.h"
#include "generation/page_skeleton.h"
#include "generation/run.h"
#include "generation/script_variables.h"
#include "generation/settings_access.h"
#include "image/image_file_record.h"
#include "profile/settings_table.h"

namespace galvora {

namespace {


// From a thumbnail page to the page folder of another directory's group.
std::string group_prefix(const Verzeichnissatz& d, const Seitenplanregeln& rules) {
    // At level 2 each group's pages lie in their own folder (see verzeichnis_beginnen), so a link
    // to another directory's page climbs one level into that group's folder. At other levels all
    // pages share one folder and need no prefix.
    return rules.level == 2 ? "../" + d.gruppe + "/" : std::string();
}

}  // namespace

// i is 1-based and k starts at i, so the stepped k indexes directories[k - 1]. Example with three
// directories, i = 3, step -1: k becomes 2 and directory 2 is returned if it has pictures;
// otherwise k becomes 1, the bound is reached and 0 comes back.
size_t nachbarverzeichnis(const std::vector<Verzeichnissatz>& directories, size_t i, int step) {
    for (size_t k = i; ;) {
        if (step < 0 ? k <= 1 : k >= directories.size()) return 0;
        k = step < 0 ? k - 1 : k + 1;
        if (bilder_im_verzeichnis(directories[k - 1]) > 0) return k;
    }
}

std::string thumbseiten_basisname(const Verzeichnissatz& directory, const Seitenplanregeln& rules) {
    return rules.level == 0 ? rules.standardname : directory.name;
}

std::string thumbseitenname(const Verzeichnissatz& directory, int32_t nummer, const Seitenplanregeln& rules) {
    std::string name = thumbseiten_basisname(directory, rules);
    // Page 0, the single page of an unsplit directory, gets no number suffix.
    if (nummer > 0) name += "-" + seitennummer_text(nummer, rules.maske);
    return seitenname_passend(name, rules.endung);
}

// Read afresh on every call (regeln() calls it at each page open), so the plan follows the
// settings as they stand then.
Seitenplanregeln seitenplanregeln(const Lauf& lauf) {
    const Laufzustand& run = lauf.zustand;
    Seitenplanregeln rules;
    rules.level = lauf.auftrag.auswertelevel;
    rules.split = setting_is_one(kSetHtmlSplit);
    rules.verweisfolge = setting_text(kSetHtmlVerweisfolge);
    rules.maske = run.SeitennummernMaske;
    rules.endung = run.HtmlEndung;
    rules.standardname = setting_text(kSetHtmlDefault);
    return rules;
}

int32_t zeilen_pro_seite(int32_t pictures, int32_t lines_per_page, bool split) {
    if (split) return lines_per_page;
    // One row more than there are pictures, so that even one picture per row fits on a single
    // page. At INT32_MAX no row is added, which would overflow.
    return pictures < std::numeric_limits<int32_t>::max() ? pictures + 1 : pictures;
}

int32_t seitenanzahl(int32_t pictures, int32_t lines_per_page, int32_t per_line) {
    // Computed in 64 bits, so lines × per_line cannot overflow; clamped to 1, so a zero row or
    // column count does not divide by zero.
    const int64_t per_page = std::max<int64_t>(int64_t{lines_per_page} * per_line, 1);
    // Ceiling division: 25 pictures at 3 rows × 4 = 12 per page gives 24 / 12 + 1 = 3 pages; 0
    // pictures gives -1 / 12 + 1 = 1.
    return static_cast<int32_t>((int64_t{pictures} - 1) / per_page + 1);
}

Seitenverweise seitenverweise(const std::vector<Verzeichnissatz>& directories, size_t i, int32_t page, int32_t pages,
                              const Seitenplanregeln& rules) {
    Seitenverweise plan;
    const Verzeichnissatz& d = directories[i - 1];
    std::string prev_prefix;
    std::string next_prefix;
    if (rules.split) {
        // Before the first page: "1" links to the previous non-empty directory's last page, "2"
        // wraps to this directory's last page, and any other value gives no link.
        if (page < 2) {
            if (rules.verweisfolge == "1") {
                if (const size_t k = nachbarverzeichnis(directories, i, -1); k != 0) {
                    const Verzeichnissatz& before = directories[k - 1];
                    // That count is the one seite_oeffnen left when the earlier directory was
                    // paged. So this link is right only once the earlier directory has been
                    // written in this run.
                    plan.prev_nummer = before.seitenanzahl;
                    plan.prev_name = thumbseitenname(before, plan.prev_nummer, rules);
                    prev_prefix = group_prefix(before, rules);
                }
            } else if (rules.verweisfolge == "2") {
                plan.prev_nummer = pages;
                plan.prev_name = thumbseitenname(d, pages, rules);
            }
        } else {
            plan.prev_nummer = page - 1;
            plan.prev_name = thumbseitenname(d, page - 1, rules);
            // The path-to-first slot appears only on pages after the first; the mirror slot below
            // appears only before the last page.
            plan.path_first_slot = kSetHtmlPathFirst;
        }
        if (page >= pages) {
            if (rules.verweisfolge == "1") {
                if (const size_t k = nachbarverzeichnis(directories, i, 1); k != 0) {
                    const Verzeichnissatz& after = directories[k - 1];
                    plan.next_nummer = 1;
                    plan.next_name = thumbseitenname(after, 1, rules);
                    next_prefix = group_prefix(after, rules);
                }
            } else if (rules.verweisfolge == "2") {
                plan.next_nummer = 1;
                plan.next_name = thumbseitenname(d, 1, rules);
            }
        } else {
            plan.next_nummer = page + 1;
            plan.next_name = thumbseitenname(d, page + 1, rules);
            plan.path_last_slot = kSetHtmlPathLast;
        }
        plan.name = thumbseitenname(d, page, rules);
    } else {
        // Unsplit, each directory has one page, so the neighbours are the nearest non-empty
        // directories' pages 0, and both path slots always appear.
        if (const size_t k = nachbarverzeichnis(directories, i, -1); k != 0) {
            plan.prev_name = thumbseitenname(directories[k - 1], 0, rules);
            prev_prefix = group_prefix(directories[k - 1], rules);
        }
        if (const size_t k = nachbarverzeichnis(directories, i, 1); k != 0) {
            plan.next_name = thumbseitenname(directories[k - 1], 0, rules);
            next_prefix = group_prefix(directories[k - 1], rules);
        }
        plan.path_first_slot = kSetHtmlPathFirst;
        plan.path_last_slot = kSetHtmlPathLast;
        plan.name = thumbseitenname(d, 0, rules);
    }
    // Slots are set only where a link exists; without a name they stay kNoSetting. Example: level
    // 2, group "b", page "x-02", ".html" gives "../b/x-02.html" before encoding.
    if (!plan.prev_name.empty()) {
        plan.prev_ref = url_kodieren(prev_prefix + plan.prev_name + rules.endung);
        plan.first_slot = kSetHtmlFirst;
        plan.prev_slot = kSetHtmlPrev;
    }
    if (!plan.next_name.empty()) {
        plan.next_ref = url_kodieren(next_prefix + plan.next_name + rules.endung);
        plan.next_slot = kSetHtmlNext;
        plan.last_slot = kSetHtmlLast;
    }
    return plan;
}

Seitenplanregeln Thumbseiten::regeln() const { return seitenplanregeln(lauf_); }

void Thumbseiten::verzeichnis_beginnen(size_t i) {
    const Laufzustand& run = lauf_.zustand;
    LaufAuftrag& job = lauf_.auftrag;
    const Skriptvariablen& v = lauf_.variablen;
    // i is 1-based.
    Verzeichnissatz& d = job.verzeichnisse[i - 1];
    const Seitenplanregeln rules = regeln();
    directory_ = i;
    pictures_ = bilder_im_verzeichnis(d);
    lines_per_page_ = zeilen_pro_seite(pictures_, run.ZeilenProSeite, rules.split);
    pages_ = seitenanzahl(pictures_, lines_per_page_, run.ThumbsProZeile);
    // Counted up again by seite_oeffnen, so after the directory this holds the number of pages
    // actually opened.
    d.seitenanzahl = 0;
    zeile = zellen_in_zeile = BildNummerAufSeite = BilderAufSeite = 0;
    ErstesBildDerSeite = LetztesBildDerSeite = 0;

    // Split pages run from 1 to pages_; an unsplit directory's first and last page are both page
    // 0.
    const std::string first = thumbseitenname(d, rules.split ? 1 : 0, rules);
    const std::string last = thumbseitenname(d, rules.split ? pages_ : 0, rules);
    if (rules.level == 2) variable_setzen(v.parent_path, d.gruppe);
    variable_setzen(v.count_pages, pages_);
    variable_setzen(v.count_cur_page, int32_t{0});
    variable_setzen(v.first_path_doc, first);
    variable_setzen(v.last_path_doc, last);
    // Not URL-encoded, like the run's first and last reference: the template
    // that writes the link encodes it (urlencode), so that a folder name with
    // a blank, a quote or "<" neither breaks the link nor ends the attribute.
    variable_setzen(v.first_path_ref, first + rules.endung);
    variable_setzen(v.last_path_ref, last + rules.endung);

    // This is the folder the cell links in zelle_schreiben climb out of: one level for the HTML
    // base, plus one for the group at level 2.
    folder_ = job.cloneverzeichnis + "/" + setting_text(kSetHtmlBase);
    if (rules.level == 2 && !d.gruppe.empty()) folder_ += "/" + d.gruppe;
    variable_setzen(v.html_absolute, folder_);
    // Stays empty until the directory's first page opens.
    current_name_.clear();
}

void Thumbseiten::zelle_oeffnen(int32_t j) {
    ++zellen_in_zeile;
    ++BildNummerAufSeite;
    if (BildNummerAufSeite == 1) seite_oeffnen(j);
    // A cell past the row width closes the row and starts the next. With 4 per row, the 5th cell
    // closes the row, resets the count to 1 and opens row 2. The page's last row is closed in
    // seite_beenden.
    if (zellen_in_zeile > lauf_.zustand.ThumbsProZeile) {
        page_.vorlage(kSetHtmlThumbTrClose);
        zellen_in_zeile = 1;
    }
    if (zellen_in_zeile == 1) {
        ++zeile;
        page_.vorlage(kSetHtmlThumbTrOpen);
    }
    page_.vorlage(kSetHtmlThumbTdOpen);
}

void Thumbseiten::seite_oeffnen(int32_t j) {
    Laufzustand& run = lauf_.zustand;
    LaufAuftrag& job = lauf_.auftrag;
    const Skriptvariablen& v = lauf_.variablen;
    Verzeichnissatz& d = job.verzeichnisse[directory_ - 1];
    const Seitenplanregeln rules = regeln();
    // Unsplit, the directory only ever has page 1 in its record, matching the single page.
    d.seitenanzahl = rules.split ? d.seitenanzahl + 1 : 1;
    plan_ = seitenverweise(job.verzeichnisse, directory_, d.seitenanzahl, pages_, rules);
    current_name_ = plan_.name;

    ErstesBildDerSeite = j;
    // Example: j = 13, 3 rows × 4 per row gives 24; with 20 pictures it is capped to 20, so
    // BilderAufSeite is 8. The 64-bit sum keeps a large product from overflowing.
    const int64_t last = int64_t{j} + int64_t{lines_per_page_} * run.ThumbsProZeile - 1;
    LetztesBildDerSeite = last <= pictures_ ? static_cast<int32_t>(last) : pictures_;
    BilderAufSeite = LetztesBildDerSeite - ErstesBildDerSeite + 1;

    variable_setzen(v.count_cur_page, d.seitenanzahl);
    variable_setzen(v.count_prev_page, plan_.prev_nummer);
    variable_setzen(v.count_next_page, plan_.next_nummer);
    variable_setzen(v.count_page_files, BilderAufSeite);
    variable_setzen(v.doc, plan_.name);
    variable_setzen(v.prev_doc, plan_.prev_name);
    variable_setzen(v.index_doc, run.Indexseitenname);
    variable_setzen(v.up_doc, run.Indexseitenname);
    variable_setzen(v.next_doc, plan_.next_name);
    variable_setzen(v.prev_ref, plan_.prev_ref);
    variable_setzen(v.index_ref, run.Indexverweis);
    variable_setzen(v.up_ref, run.Indexverweis);
    variable_setzen(v.next_ref, plan_.next_ref);

    const std::string path = folder_ + "/" + plan_.name + run.HtmlEndung;
    lauf_.aufzeichnung.ordner_einrichten(folder_);
    lauf_.aufzeichnung.ordner_einrichten(MakeFullDir(folder_, nullptr, lauf_.auftrag.cloneverzeichnis));
    page_.oeffnen(path, run.texte.InfHTMLThumb, &lauf_.seiten);
    // Only the run's first opened page is kept as the browser page.
    if (run.Browserseite.empty()) run.Browserseite = path;

    seitenkopf_schreiben(page_, {kSetHtmlHead, kSetHtmlHeadDisableZantoscript, kSetHtmlTitle, kSetHtmlBody});
    // The post-body template, with its line end, is written only when the setting has a value.
    if (!Profileinstellungen()[kSetHtmlPostBody].value.empty()) {
        page_.vorlage(kSetHtmlPostBody);
        page_.zeilenende();
    }
    if (setting_int(kSetRefPos) & kBarTop) navigationsleiste();
    page_.vorlage(kSetHtmlPreTable);
    page_.vorlage(kSetHtmlThumbTableOpen);
}

void Thumbseiten::navigationsleiste() {
    const Laufzustand& run = lauf_.zustand;
    // Fixed order of the bar; slots the plan left at kNoSetting stand for links this page lacks.
    navigation_schreiben(page_, run.NavErweitert,
                         {kSetHtmlThumbPrevPrev, plan_.first_slot, plan_.path_first_slot, kNoSetting, plan_.prev_slot,
                          run.up_slot, plan_.next_slot, kNoSetting, plan_.path_last_slot, plan_.last_slot,
                          kSetHtmlThumbNextNext});
}

void Thumbseiten::zelle_schreiben(const ZNImageFile& record, bool thumbnails) {
    const Skriptvariablen& v = lauf_.variablen;
    const LaufAuftrag& job = lauf_.auftrag;
    // Two levels up at level 2, to get past the group folder as well as the HTML base folder.
    const std::string prefix = job.auswertelevel == 2 ? "../../" : "../";
    const std::string web = job.verzeichnisse[directory_ - 1].relativer_pfad;
    // Level 0's folder "." stands in no link.
    variable_setzen(v.pic_ref,
                    url_kodieren(ohne_punktordner(prefix + web + "/" + record.CDateiname + "." + record.CDateiart)));
    // The thumbnail reference is set only when thumbnails are made; otherwise the variable keeps
    // its earlier value.
    if (thumbnails) {
        variable_setzen(v.thumb_ref, url_kodieren(ohne_punktordner(prefix + setting_text(kSetThumbDirname) + "/" + web +
                                                                   "/" + record.TDateiname + "." + record.TDateiart)));
    }
    page_.vorlage(kSetHtmlThumbPicTag);
}

void Thumbseiten::zelle_schliessen(int32_t j) {
    page_.vorlage(kSetHtmlThumbTdClose);
    const int64_t per_page = int64_t{lines_per_page_} * lauf_.zustand.ThumbsProZeile;
    // The page ends when the cell count reaches the page capacity or on the directory's last
    // picture. With 20 pictures and 12 per page, page 1 ends at cell 12 and page 2 at j = 20 with
    // 8 cells.
    if (BildNummerAufSeite != per_page && j != pictures_) return;
    seite_beenden();
}

void Thumbseiten::seite_beenden() {
    const Skriptvariablen& v = lauf_.variablen;
    const int32_t ref_pos = setting_int(kSetRefPos);
    // Closes the row zelle_oeffnen left open.
    page_.vorlage(kSetHtmlThumbTrClose);
    page_.vorlage(kSetHtmlThumbTableClose);
    if (ref_pos & kBarBelowContent) navigationsleiste();
    page_.vorlage(kSetHtmlPostTable);
    if (ref_pos & kBarAfterPost) navigationsleiste();
    erstellungsdatum_schreiben(page_, setting_int(kSetPrintDate), lauf_.zustand.ErstelltAmText);
    page_.vorlage(kSetHtmlThumbFooter);
    page_.zeilenende();
    page_.zeile("</body>");
    page_.zeile("</html>");
    // With BildNummerAufSeite back at 0, the next zelle_oeffnen opens a new page.
    BilderAufSeite = zeile = zellen_in_zeile = BildNummerAufSeite = 0;
    variable_setzen(v.count_page_files, int32_t{0});
    variable_setzen(v.count_cur_row, int32_t{0});
    variable_setzen(v.count_cur_file_in_row, int32_t{0});
    variable_setzen(v.count_cur_file_in_page, int32_t{0});
    // Committed only after the closing tags, so only a finished page reaches the output.
    galvora::seite_uebernehmen(lauf_, page_);
}

void Thumbseiten::abbrechen() {
    // A cut-off page must not replace the complete page of an earlier run.
    page_.verwerfen();
    // Reset so that the next cell starts a fresh page.
    BilderAufSeite = zeile = zellen_in_zeile = BildNummerAufSeite = 0;
}

}  // namespace galvora
