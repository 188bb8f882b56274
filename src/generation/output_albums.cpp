/*
 * Sorts the directories of one level of the base folder by whether their picture files were
 * written by a gallery. bilder_in lists a folder's picture files that match the patterns and
 * checks each name against the names the folder's output record holds; a file the record does not
 * name is foreign. alben_in_der_ausgabe keeps the folders inside an output folder of the run that
 * still hold foreign pictures, galerieordner marks a folder that has a record file and no foreign
 * pictures, and galerieordner_der_ebene collects such folders outside the run's own output. Both
 * lists are returned sorted by path.
 */
#include "generation/output_albums.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>

#include "foundation/read_gate.h"
#include "generation/output_paths.h"
#include "generation/output_record.h"
#include "image/image_file_record.h"

namespace galvora {

namespace fs = std::filesystem;

namespace {

// Whether `folder` holds picture files of the patterns, and whether one of
// them is none the folder's record names: the program's own pictures there
// (thumbnails, clones, decoration) are named by the record.
struct Bilder {
    bool welche = false;
    bool fremde = false;
};
Bilder bilder_in(const std::string& folder, const std::vector<ExtensionEntry>& patterns) {
    int32_t count = 0;
    int64_t bytes = 0;
    std::vector<std::shared_ptr<ZNImageFile>> pictures;
    // Only count and pictures are used afterwards; the byte total is dropped.
    bilddateien_einlesen(folder, patterns, false, count, pictures, bytes);
    Bilder found;
    if (count == 0) return found;
    found.welche = true;
    // A picture's name is looked up as name, dot and extension, e.g. ODateiname "img1" and
    // ODateiart "jpg" as "img1.jpg"; a null entry is never counted as foreign.
    const std::set<std::string> made = Ausgabeaufzeichnung::auf_platte_namen(folder);
    for (const std::shared_ptr<ZNImageFile>& picture : pictures) {
        if (picture != nullptr && made.count(picture->ODateiname + "." + picture->ODateiart) == 0) {
            // One foreign picture decides the answer, so the scan stops there.
            found.fremde = true;
            break;
        }
    }
    return found;
}

bool aufzeichnung_vorhanden(const std::string& folder) {
    struct stat st {};
    // lstat does not follow links, so a record that is a link, or a directory of that name, does
    // not count.
    return ::lstat((folder + "/" + kOutputRecordName).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

std::vector<AlbumInDerAusgabe> alben_in_der_ausgabe(const std::string& base, const std::string& root, int level) {
    std::vector<AlbumInDerAusgabe> albums;
    const Ausgabeordner output(base, root);
    const std::vector<ExtensionEntry> patterns = musterliste_bilden();
    for (const std::string& candidate : ordner_der_ebene(base, level)) {
        const std::optional<Setting> setting = output.einstellung(candidate);
        // Candidates outside every output folder, hidden ones and ones the tree leaves out are
        // skipped.
        if (!setting || versteckter_name(fs::path(candidate).filename().string()) ||
            !baumeintrag_nehmen(candidate, false))
            continue;
        // The setting's value indexes Profileinstellungen to give its key.
        if (bilder_in(candidate, patterns).fremde)
            albums.push_back({candidate, Profileinstellungen()[static_cast<size_t>(*setting)].key});
    }
    std::sort(albums.begin(), albums.end(),
              [](const AlbumInDerAusgabe& a, const AlbumInDerAusgabe& b) { return a.ordner < b.ordner; });
    return albums;
}

bool galerieordner(const std::string& folder, const std::vector<ExtensionEntry>& patterns) {
    return aufzeichnung_vorhanden(folder) && !bilder_in(folder, patterns).fremde;
}

std::vector<std::string> galerieordner_der_ebene(const std::string& base, const std::string& root, int level) {
    std::vector<std::string> folders;
    const Ausgabeordner output(base, root);
    const std::vector<ExtensionEntry> patterns = musterliste_bilden();
    for (const std::string& candidate : ordner_der_ebene(base, level)) {
        const fs::path path(candidate);
        const std::string group = path.parent_path().string();
        // Skipped are the run's own output folders, hidden folders and folders the tree leaves
        // out, and at level 2 also folders whose parent group is hidden or left out.
        if (output.enthaelt(candidate) || versteckter_name(path.filename().string()) ||
            (level == 2 && versteckter_name(path.parent_path().filename().string())) ||
            !baumeintrag_nehmen(candidate, false) || (level == 2 && !baumeintrag_nehmen(group, false)))
            continue;
        const Bilder pictures = bilder_in(candidate, patterns);
        // A folder with no matching picture is never listed, whether it has a record or not.
        if (!pictures.welche) continue;
        // At level 2 a folder also counts when its parent group is itself a gallery folder, even
        // without a record of its own; the group is scanned again for each such child.
        if ((aufzeichnung_vorhanden(candidate) && !pictures.fremde) || (level == 2 && galerieordner(group, patterns)))
            folders.push_back(candidate);
    }
    std::sort(folders.begin(), folders.end());
    return folders;
}

}  // namespace galvora
