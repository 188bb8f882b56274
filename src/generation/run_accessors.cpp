/*
 * Answers the directory and picture built-ins from the run's order. Directories are numbered from
 * 1. A picture is found either by its number within a directory or, with directory 0, by its
 * running number across all directories. picture_count caps each directory at the records it
 * really holds, and bildsummen builds running totals of those counts. bild_info searches those
 * totals by bisection when the run is active and the totals match the directory list; otherwise it
 * walks the directories. References use forward slashes and pass through ohne_punktordner and
 * url_kodieren.
 */
#include "generation/run_accessors.h"

#include <algorithm>
#include <string>

#include "foundation/path_helpers.h"
#include "foundation/string_helpers.h"
#include "generation/picture_pages.h"
#include "generation/run_state.h"
#include "generation/settings_access.h"
#include "image/image_file_record.h"
#include "script/value.h"

namespace galvora {

namespace {

// Directory 0, negative numbers and numbers past the list give nullptr, which callers turn into
// false.
const Verzeichnissatz* directory_at(const LaufAuftrag& job, int32_t number) {
    const auto& list = job.verzeichnisse;
    if (number < 1 || static_cast<size_t>(number) > list.size()) return nullptr;
    return &list[static_cast<size_t>(number) - 1];
}

int32_t picture_count(const Verzeichnissatz& d) {
    // The usable count is the smaller of bildanzahl (a negative value counts as 0) and the records
    // held, so indexes into bilddateien stay in range; bildanzahl 5 with 3 records gives 3.
    return static_cast<int32_t>(std::min<size_t>(d.bilddateien.size(), static_cast<size_t>(std::max(d.bildanzahl, 0))));
}

std::string web_path(const std::string& relative) {
    std::string path = relative;
    // Backslashes become forward slashes so the path can go into a reference.
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}

}  // namespace

// Counts 3, 0, 2 give totals 3, 3, 5; a directory with no pictures repeats the previous total, and
// lower_bound in bild_info passes over it.
std::vector<int64_t> bildsummen(const std::vector<Verzeichnissatz>& directories) {
    std::vector<int64_t> totals;
    totals.reserve(directories.size());
    int64_t total = 0;
    for (const Verzeichnissatz& d : directories) {
        total += picture_count(d);
        totals.push_back(total);
    }
    return totals;
}

bool verzeichnis_info(const LaufAuftrag& job, int32_t directory, int32_t selector, ZNSVariable& result) {
    const Verzeichnissatz* d = directory_at(job, directory);
    if (d == nullptr) return false;
    switch (selector) {
        // This is the stored bildanzahl, not the capped picture_count.
        case 0: result.set_integer(d->bildanzahl); return true;
        case 1: result.set_string(web_path(d->relativer_pfad)); return true;
        default: return false;
    }
}

bool bild_info(const LaufAuftrag& job, const Laufzustand* current, int32_t directory, int32_t picture,
               int32_t selector, ZNSVariable& result) {
    // Selectors 0 and 1 belong to verzeichnis_info, and picture numbers start at 1.
    if (selector < 2 || selector > 14 || directory < 0 || picture < 1) return false;
    // Outside a run, a default-constructed state is read, so the code below needs no null checks.
    static const Laufzustand kOutsideARun;
    const Laufzustand& run = current != nullptr ? *current : kOutsideARun;
    const Verzeichnissatz* d = nullptr;
    // The picture's running number in the run.
    int64_t number = picture;
    if (directory == 0) {
        const auto& list = job.verzeichnisse;
        int64_t before = 0;
        // The totals are used only while the run is active and they cover exactly this directory
        // list; otherwise a number could be mapped into the wrong directory.
        if (run.aktiv && run.bildsummen.size() == list.size()) {
            // The first directory whose running total reaches the number.
            const auto at = std::lower_bound(run.bildsummen.begin(), run.bildsummen.end(), int64_t{picture});
            // The number is larger than all the pictures together.
            if (at == run.bildsummen.end()) return false;
            const auto k = static_cast<size_t>(at - run.bildsummen.begin());
            // With totals 3, 3, 5 and picture 4, lower_bound stops at index 2 and before becomes
            // 3, so the result is picture 1 of the third directory.
            if (k > 0) before = run.bildsummen[k - 1];
            d = &list[k];
        } else {
            for (const Verzeichnissatz& candidate : list) {
                const int32_t n = picture_count(candidate);
                // The walk reaches the same directory as the bisection, and a directory with no
                // pictures can never match here.
                if (before + n >= picture) {
                    d = &candidate;
                    break;
                }
                before += n;
            }
        }
        if (d == nullptr) return false;
        // From here on, picture is 1-based within d.
        picture = static_cast<int32_t>(picture - before);
    } else {
        d = directory_at(job, directory);
        if (d == nullptr || picture > picture_count(*d)) return false;
        // The running number adds the counts of all earlier directories; this is skipped when
        // Faktenstand is negative, because then the facts show anyway.
        for (int32_t k = 1; k < directory && run.Faktenstand >= 0; ++k) number += picture_count(*directory_at(job, k));
    }
    // Pictures made before their pages show no clone or thumbnail facts
    // before their turn, as before they were made.
    const bool facts = run.Faktenstand < 0 || number <= run.Faktenstand;
    const ZNImageFile* r = d->bilddateien[static_cast<size_t>(picture) - 1].get();
    // A missing record gives false, and the result is left untouched.
    if (r == nullptr) return false;

    const std::string folder = web_path(d->relativer_pfad);
    switch (selector) {
        case 2:
            result.set_string(
                url_kodieren(ohne_punktordner(run.Wurzelpraefix + folder + "/" + r->CDateiname + "." + r->CDateiart)));
            break;
        case 3:
            // The page's own name: at level 0 a clash with another page's name
            // gives it a suffix.
            result.set_string(run.BildseitenErzeugen
                                  ? url_kodieren(ohne_punktordner(run.Wurzelpraefix + setting_text(kSetHtmlBase) + "/" +
                                                                  folder + "/" +
                                                                  bildseitenname(run, job.auswertelevel, *d, picture) +
                                                                  run.HtmlEndung))
                                  : std::string());
            break;
        case 4: result.set_string(r->CDateiname); break;
        case 5: result.set_string(r->CDateiart); break;
        case 6: result.set_datum(facts ? r->CDatum : 0); break;
        case 7: result.set_integer(facts ? r->CBytes : 0); break;
        case 8: result.set_integer(facts ? r->CDimX : 0); break;
        case 9: result.set_integer(facts ? r->CDimY : 0); break;
        case 10:
            // A picture without a thumbnail name gets an empty reference, not a path that ends in
            // ".".
            result.set_string(r->TDateiname.empty()
                                  ? std::string()
                                  : url_kodieren(ohne_punktordner(run.Wurzelpraefix + setting_text(kSetThumbDirname) +
                                                                  "/" + folder + "/" + r->TDateiname + "." +
                                                                  r->TDateiart)));
            break;
        case 11: result.set_string(r->TDateiname); break;
        case 12: result.set_string(r->TDateiart); break;
        case 13: result.set_integer(facts ? r->TDimX : 0); break;
        case 14: result.set_integer(facts ? r->TDimY : 0); break;
        default: return false;
    }
    return true;
}

}  // namespace galvora
