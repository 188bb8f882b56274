/*
 * Writes the index page: links to each directory's thumbnail pages, in one table, or with grouping
 * on in one table per run of neighbouring directories sharing a group. For every directory it
 * derives the page count from rows per page and pictures per line and sets the directory and page
 * script variables. It then fills the entry templates once per listed page, starting a new row
 * when a row holds more than the entries-per-line setting. The page is opened by seite_oeffnen and
 * put in place by seite_uebernehmen.
 */
#include "generation/index_page.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "foundation/string_helpers.h"
#include "generation/page_commit.h"
#include "generation/page_file.h"
#include "generation/page_skeleton.h"
#include "generation/run.h"
#include "generation/script_variables.h"
#include "generation/settings_access.h"
#include "generation/thumbnail_pages.h"

namespace galvora {

namespace {

// Sets the directory group of the variables for directory i (1-based).
void directory_variables(const Skriptvariablen& v, const Verzeichnissatz& d, int32_t i, int32_t n, int32_t pages) {
    verzeichnisort_setzen(v, d, i, n);
    variable_setzen(v.count_pages, pages);
    variable_setzen(v.count_files, bilder_im_verzeichnis(d));
    // Starts at the directory's whole picture count; each listed entry overwrites it with that
    // page's count.
    variable_setzen(v.count_page_files, bilder_im_verzeichnis(d));
    variable_setzen_bytes(v.size_byte_path, d.clonebytes);
    variable_setzen_bytes(v.size_byte_path_original, d.bildbytes);
}

bool seite_vorhanden(const std::string& path) {
    std::error_code ec;
    // An error from the file system counts as no page, and nothing is thrown.
    return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

void indexseite_schreiben(Lauf& lauf) {
    Laufzustand& run = lauf.zustand;
    const LaufAuftrag& job = lauf.auftrag;
    const Skriptvariablen& v = lauf.variablen;
    const std::string& html_base = setting_text(kSetHtmlBase);
    const std::string& filename = setting_text(kSetHtmlIndexFilename);
    const bool in_root = setting_is_one(kSetHtmlIndexInBasedir);
    const std::string folder = in_root ? job.cloneverzeichnis : job.cloneverzeichnis + "/" + html_base;
    // An index in the clone folder reaches thumbnail pages through the base folder; one inside the
    // base folder lies beside them.
    const std::string prefix = in_root ? html_base + "/" : std::string();
    run.Wurzelpraefix = in_root ? "" : "../";
    const std::string path = folder + "/" + filename + run.HtmlEndung;

    Seitendatei page;
    if (!seite_oeffnen(lauf, page, path, run.texte.InfHTMLIndex)) return;
    run.Browserseite = path;
    variable_setzen(v.html_absolute, folder);
    variable_setzen(v.doc, filename);
    variable_setzen(v.index_doc, filename);
    variable_setzen(v.index_ref, filename + run.HtmlEndung);  // not URL-encoded here
    pfadvariablen_loeschen(v);

    seitenkopf_schreiben(page, {kSetHtmlIndexHead, kSetHtmlIndexHeadDisableZantoscript, kSetHtmlIndexTitle,
                                kSetHtmlIndexBodyTag});
    page.vorlage(kSetHtmlIndexPostbody);

    const bool grouped = setting_is_one(kSetHtmlIndexGroup);
    const bool first_only = setting_is_one(kSetHtmlIndexFirstThumbpage);
    const bool split = setting_is_one(kSetHtmlSplit);
    const int32_t per_line = setting_int(kSetHtmlIndexEntriesPerLine);
    const Seitenplanregeln rules = seitenplanregeln(lauf);
    // Ungrouped, a single table spans all directories and is closed after the loop.
    if (!grouped) {
        page.vorlage(kSetHtmlIndexPreTable);
        page.vorlage(kSetHtmlIndexTableOpen);
    }
    // True at the start, so the first directory opens the first group's table.
    bool new_group = grouped;
    int32_t entries = 0;
    const int32_t n = static_cast<int32_t>(job.verzeichnisse.size());
    std::string group;
    for (int32_t i = 1; i <= n; ++i) {
        const Verzeichnissatz& d = job.verzeichnisse[static_cast<size_t>(i) - 1];
        const int32_t pictures = bilder_im_verzeichnis(d);
        // Each directory by its own rows per page: without splitting one page
        // takes all of its pictures.
        const int32_t lines = zeilen_pro_seite(pictures, run.ZeilenProSeite, split);
        // At least 1, so the remainder below never divides by zero; 3 rows of 4 pictures give 12.
        const int64_t per_page = std::max<int64_t>(int64_t{lines} * run.ThumbsProZeile, 1);
        const int32_t pages = seitenanzahl(pictures, lines, run.ThumbsProZeile);
        directory_variables(v, d, i, n, pages);
        if (new_group) {
            new_group = false;
            group = d.gruppe;
            if (!group.empty()) {
                variable_setzen(v.parent_path, group);
                pfadvariablen_loeschen(v);
            }
            page.vorlage(kSetHtmlIndexPreTable);
            page.vorlage(kSetHtmlIndexTableOpen);
            // Sets the directory's variables again after the group's table head, for the entries
            // that follow.
            if (!group.empty()) directory_variables(v, d, i, n, pages);
            entries = 0;
        }
        // A directory without pictures has no thumbnail page to list.
        const int32_t last_listed = pictures < 1 ? 0 : first_only ? 1 : pages;
        for (int32_t p = 1; p <= last_listed; ++p) {
            // Without splitting, a directory has one thumbnail page, named with page number 0.
            const std::string name = thumbseitenname(d, split ? p : 0, rules);
            // At evaluation level 2, thumbnail pages lie in a subfolder named after the group.
            const std::string target = job.auswertelevel == 2 ? prefix + d.gruppe + "/" + name + run.HtmlEndung
                                                              : prefix + name + run.HtmlEndung;
            // A run that makes no thumbnail pages lists only those an earlier
            // run left in place: the index never links a page that is not there.
            if (!run.ThumbseitenErzeugen && !seite_vorhanden(folder + "/" + target)) continue;
            ++entries;
            variable_setzen(v.count_cur_page, p);
            variable_setzen(v.count_prev_page, p - 1);
            if (p >= pages) {
                variable_setzen(v.count_next_page, int32_t{0});
                variable_setzen(v.count_page_files,
                                static_cast<int32_t>((std::max<int64_t>(pictures, 1) - 1) % per_page + 1));
            } else {
                variable_setzen(v.count_next_page, p + 1);
                variable_setzen(v.count_page_files, static_cast<int32_t>(per_page));
            }
            // Once a row is full the next entry closes it and counts as the first of a new row;
            // with 3 per line, the fourth entry opens row two.
            if (entries > per_line) {
                page.vorlage(kSetHtmlIndexTrClose);
                entries = 1;
            }
            if (entries == 1) page.vorlage(kSetHtmlIndexTrOpen);
            page.vorlage(kSetHtmlIndexTdOpen);
            variable_setzen(v.src_doc, name);
            // Unlike index_ref, the link target is URL-encoded.
            variable_setzen(v.src_ref, url_kodieren(target));
            page.vorlage(kSetHtmlIndexEntry);
            page.vorlage(kSetHtmlIndexTdClose);
        }
        if (grouped) {
            // i, 1-based, indexes the next directory here; the i == n test keeps it in range. A
            // directory without a group closes its own table.
            const bool ends = group.empty() || i == n || job.verzeichnisse[static_cast<size_t>(i)].gruppe != group;
            if (ends) {
                if (!group.empty()) pfadvariablen_loeschen(v);
                page.vorlage(kSetHtmlIndexTrClose);
                page.vorlage(kSetHtmlIndexTableClose);
                page.vorlage(kSetHtmlIndexPostTable);
                new_group = true;
            }
        }
        pfadvariablen_loeschen(v);
    }
    if (!grouped) {
        page.vorlage(kSetHtmlIndexTrClose);
        page.vorlage(kSetHtmlIndexTableClose);
        page.vorlage(kSetHtmlIndexPostTable);
    }
    page.vorlage(kSetHtmlIndexPostPostTable);
    // The footer shows the creation text according to the index print-date setting.
    seitenende_schreiben(page, setting_int(kSetHtmlIndexPrintDate), run.ErstelltAmText, kSetHtmlIndexFooter);
    seite_uebernehmen(lauf, page, run.texte.InfHTMLIndex);
}

}  // namespace galvora
