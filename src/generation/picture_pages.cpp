/*
 * Writes one page per picture and derives the names and links those pages use. laufgrenzen is
 * found once before the picture loop, and bildseitenname gives each picture's page name.
 * bildseite_schreiben takes these steps in order: it opens the page file, works out the previous,
 * up and next links, and sets the navigation script variables. It then runs `_initpic` and only
 * afterwards writes the template sections and navigation bars before putting the page into place.
 * Since `_initpic` runs after the variables are set and before any text is written, a script can
 * read and change what the page shows.
 */
#include "generation/picture_pages.h"

#include <algorithm>

#include "foundation/path_helpers.h"
#include "foundation/string_helpers.h"
#include "generation/output_paths.h"
#include "generation/page_commit.h"
#include "generation/page_file.h"
#include "generation/page_skeleton.h"
#include "generation/run.h"
#include "generation/script_glue.h"
#include "generation/script_variables.h"
#include "generation/settings_access.h"
#include "generation/thumbnail_pages.h"
#include "image/image_file_record.h"

namespace galvora {

namespace {

// An empty string gives false, so a name such as "index-" is not taken as a split thumbnail page.
bool digits_only(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// True when a page of another kind takes this name in the level-0 page folder.
bool name_taken(const Laufzustand& run, const std::string& name) {
    // Thumbnail pages take the base name and, when split, base-N: with base "index", "index-12" is
    // taken, but "index-1a" and "index-" are not.
    if (run.ThumbseitenErzeugen) {
        const std::string& base = setting_text(kSetHtmlDefault);
        if (name == base) return true;
        if (setting_is_one(kSetHtmlSplit) && name.size() > base.size() + 1 && name.compare(0, base.size(), base) == 0 &&
            name[base.size()] == '-' && digits_only(name.substr(base.size() + 1)))
            return true;
    }
    // Index and frame pages only collide when they are not placed in the base folder, since only
    // then do they share the page folder.
    if (run.IndexErzeugen && !setting_is_one(kSetHtmlIndexInBasedir) && name == setting_text(kSetHtmlIndexFilename))
        return true;
    if (run.FrameErzeugen && !setting_is_one(kSetHtmlFrameInBasedir) && name == setting_text(kSetHtmlFrameFilename))
        return true;
    return false;
}

}  // namespace

// Walks the records in order and skips those without pictures. The first non-empty record fixes
// erstes, and each later one overwrites letztes, so both stay null when no record holds a picture.
Laufgrenzen laufgrenzen(const std::vector<Verzeichnissatz>& directories) {
    Laufgrenzen grenzen;
    for (const Verzeichnissatz& candidate : directories) {
        if (bilder_im_verzeichnis(candidate) < 1) continue;
        if (grenzen.erstes == nullptr) grenzen.erstes = &candidate;
        grenzen.letztes = &candidate;
    }
    return grenzen;
}

std::string bildseitenname(const Laufzustand& run, int32_t level, const Verzeichnissatz& dir, int32_t p) {
    // p is 1-based, so picture 1 is bilddateien[0].
    return bildseitenname(run, level, *dir.bilddateien[static_cast<size_t>(p) - 1]);
}

std::string bildseitenname(const Laufzustand& run, int32_t level, const ZNImageFile& record) {
    // A set Seitenname wins over the clone's file name.
    std::string name = record.Seitenname.empty() ? record.CDateiname : record.Seitenname;
    // A renamed clone may carry its folder's path; its page stays in the page folder.
    std::replace(name.begin(), name.end(), '/', '_');
    const std::string& ext = run.HtmlEndung;
    name = seitenname_passend(name, ext);
    // Only level 0 shares its folder with the other pages. The loop tests again after each "_pic",
    // so a name that is still taken gets another one appended.
    if (level != 0) return name;
    while (name_taken(run, name)) name = seitenname_passend(name + "_pic", ext);
    return name;
}

std::string bildseiten_verzeichnispraefix(int32_t level, const Verzeichnissatz& dir, const std::string& bild_zu_thumb) {
    // At level 2 a picture page lies two folders below the page root.
    const std::string up = level == 2 ? "../../" : bild_zu_thumb;
    return ohne_punktordner(up + dir.relativer_pfad + "/");
}

int32_t bildseite_schreiben(Lauf& lauf, int32_t d, int32_t p, const std::string& thumb_page,
                            const std::string& bild_zu_thumb, const std::string& page_dir, const Bildseitenlage& lage,
                            const Laufgrenzen& grenzen) {
    Laufzustand& run = lauf.zustand;
    const LaufAuftrag& job = lauf.auftrag;
    const Skriptvariablen& v = lauf.variablen;
    const int32_t level = job.auswertelevel;
    const auto& dirs = job.verzeichnisse;
    auto directory = [&dirs](int32_t number) -> const Verzeichnissatz& { return dirs[static_cast<size_t>(number) - 1]; };
    auto page_name = [&](const Verzeichnissatz& of, int32_t picture) { return bildseitenname(run, level, of, picture); };
    auto prefix_of = [&](const Verzeichnissatz& of) { return bildseiten_verzeichnispraefix(level, of, bild_zu_thumb); };
    const Verzeichnissatz& dir = directory(d);
    const int32_t count = bilder_im_verzeichnis(dir);
    const std::string& ext = run.HtmlEndung;

    const std::string name = page_name(dir, p);
    const std::string path = page_dir + "/" + name + ext;
    Seitendatei page;
    // A file that cannot be opened ends the page with 10. The first page opened becomes
    // Browserseite, because later pages find it already set.
    if (!seite_oeffnen(lauf, page, path, run.texte.InfHTMLImage)) return 10;
    if (run.Browserseite.empty()) run.Browserseite = path;

    // At the ends of a directory, "1" links to the neighbouring record that has pictures and "2"
    // wraps around within the directory; any other value gives no link there. For example, with
    // order "2", picture 1 of 5 gets its previous link to picture 5, carrying the directory prefix
    // because same_directory is false.
    const std::string& order = setting_text(kSetHtmlBildVerweisfolge);
    std::string prev_doc, prev_ref, next_doc, next_ref, up_doc, up_ref;
    // A neighbour in a directory record carries that directory's prefix.
    auto link_to = [&](int32_t dir_number, int32_t picture, bool same_directory, std::string& doc, std::string& ref) {
        const Verzeichnissatz& target = directory(dir_number);
        // A target without pictures leaves doc and ref empty, which later removes that slot from
        // the bar.
        if (bilder_im_verzeichnis(target) < 1) return;
        doc = page_name(target, picture);
        const std::string prefix = same_directory ? std::string() : prefix_of(target);
        ref = url_kodieren(prefix + doc + ext);
    };
    if (p >= 2) {
        link_to(d, p - 1, true, prev_doc, prev_ref);
    } else if (order == "1") {
        // k is a 1-based record number, and 0 means there is no neighbour.
        if (const size_t k = nachbarverzeichnis(dirs, static_cast<size_t>(d), -1); k != 0)
            link_to(static_cast<int32_t>(k), bilder_im_verzeichnis(dirs[k - 1]), false, prev_doc, prev_ref);
    } else if (order == "2") {
        link_to(d, count, false, prev_doc, prev_ref);
    }
    if (!thumb_page.empty()) {
        up_doc = thumb_page;
        // Outside level 0 the thumbnail page lies one folder up.
        up_ref = url_kodieren((job.auswertelevel != 0 ? "../" : "") + up_doc + ext);
    }
    if (p < count) {
        link_to(d, p + 1, true, next_doc, next_ref);
    } else if (order == "1") {
        if (const size_t k = nachbarverzeichnis(dirs, static_cast<size_t>(d), 1); k != 0)
            link_to(static_cast<int32_t>(k), 1, false, next_doc, next_ref);
    } else if (order == "2") {
        link_to(d, 1, false, next_doc, next_ref);
    }

    // Each slot whose target is missing becomes kNoSetting. For example, the run's first picture
    // has BildNummerGesamt 1, so it gets no First slot, and a picture with p equal to count gets
    // no PathLast slot. PrevPrev and NextNext are always passed.
    Navigationsslots slots{kSetHtmlPicPrevPrev,
                           run.BildNummerGesamt >= 2 ? kSetHtmlPicFirst : kNoSetting,
                           p >= 2 ? kSetHtmlPicPathFirst : kNoSetting,
                           lage.BildNummerAufSeite >= 2 ? kSetHtmlPicPageFirst : kNoSetting,
                           prev_doc.empty() ? kNoSetting : kSetHtmlPicPrev,
                           up_doc.empty() ? kNoSetting : kSetHtmlPicUp,
                           next_doc.empty() ? kNoSetting : kSetHtmlPicNext,
                           lage.BildNummerAufSeite < lage.BilderAufSeite ? kSetHtmlPicPageLast : kNoSetting,
                           p < count ? kSetHtmlPicPathLast : kNoSetting,
                           run.BildNummerGesamt < run.BilderGesamt ? kSetHtmlPicLast : kNoSetting,
                           kSetHtmlPicNextNext};

    // Every page sets these afresh, so values from the previous page never leak into `_initpic` or
    // the templates.
    variable_setzen(v.html_absolute, page_dir);
    variable_setzen(v.doc, name);
    variable_setzen(v.prev_doc, prev_doc);
    variable_setzen(v.up_doc, up_doc);
    variable_setzen(v.next_doc, next_doc);
    variable_setzen(v.prev_ref, prev_ref);
    variable_setzen(v.up_ref, up_ref);
    variable_setzen(v.next_ref, next_ref);

    // The run's first and last picture.
    const Verzeichnissatz* first_dir = grenzen.erstes != nullptr ? grenzen.erstes : &dir;
    const Verzeichnissatz* last_dir = grenzen.letztes != nullptr ? grenzen.letztes : &dir;
    const std::string first_doc = page_name(*first_dir, 1);
    const std::string last_doc = page_name(*last_dir, bilder_im_verzeichnis(*last_dir));
    const std::string first_path_doc = page_name(dir, 1);
    const std::string last_path_doc = page_name(dir, count);
    variable_setzen(v.first_doc, first_doc);
    variable_setzen(v.last_doc, last_doc);
    variable_setzen(v.first_path_doc, first_path_doc);
    variable_setzen(v.last_path_doc, last_path_doc);
    variable_setzen(v.first_ref, url_kodieren(prefix_of(*first_dir) + first_doc + ext));
    variable_setzen(v.last_ref, url_kodieren(prefix_of(*last_dir) + last_doc + ext));
    variable_setzen(v.first_path_ref, url_kodieren(first_path_doc + ext));
    variable_setzen(v.last_path_ref, url_kodieren(last_path_doc + ext));
    // The page-range variables are set only with thumbnail pages and a range inside 1..count.
    // Otherwise they keep the values they had before.
    if (run.ThumbseitenErzeugen && lage.ErstesBildDerSeite >= 1 && lage.LetztesBildDerSeite <= count &&
        lage.LetztesBildDerSeite >= 1) {
        const std::string first_page_doc = page_name(dir, lage.ErstesBildDerSeite);
        const std::string last_page_doc = page_name(dir, lage.LetztesBildDerSeite);
        variable_setzen(v.first_page_doc, first_page_doc);
        variable_setzen(v.last_page_doc, last_page_doc);
        variable_setzen(v.first_page_ref, url_kodieren(first_page_doc + ext));
        variable_setzen(v.last_page_ref, url_kodieren(last_page_doc + ext));
    }

    // Runs after every variable above is set and before the head is written, so whatever the
    // script sets reaches the templates.
    skriptfunktion_ausfuehren(0, "_initpic");

    seitenkopf_schreiben(page,
                         {kSetHtmlPicHead, kSetHtmlBildHeadDisableZantoscript, kSetHtmlPicTitle, kSetHtmlPicBody});
    page.vorlage(kSetHtmlPicPostBody);
    // Bit flags: the bar can appear up to three times, at the top, below the picture and after the
    // post-picture text.
    const int32_t ref_pos = setting_int(kSetHtmlBildRefPos);
    auto bar = [&] {
        navigation_schreiben(page, run.BildNavErweitert, slots);
        page.zeilenende();
    };
    if (ref_pos & kBarTop) bar();
    page.vorlage(kSetHtmlPicPrepic);
    page.zeilenende();
    page.vorlage(kSetHtmlPicPic);
    page.zeilenende();
    if (ref_pos & kBarBelowContent) bar();
    page.vorlage(kSetHtmlPicPostpic);
    page.zeilenende();
    if (ref_pos & kBarAfterPost) bar();
    seitenende_schreiben(page, setting_int(kSetHtmlBildPrintDate), run.ErstelltAmText, kSetHtmlPicFooter);
    // 1 is returned only when the page was put into place; a failure here also gives 10.
    return seite_uebernehmen(lauf, page, run.texte.InfHTMLImage) ? 1 : 10;
}

}  // namespace galvora
