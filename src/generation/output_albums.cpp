#include "generation/output_albums.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>

#include "foundation/read_gate.h"
#include "generation/output_paths.h"
#include "generation/output_record.h"
#include "generation/picture_scanner.h"
#include "image/image_file_record.h"

namespace galvora {

namespace fs = std::filesystem;

std::vector<std::string> alben_in_der_ausgabe(const std::string& base, const std::string& root, int level) {
    std::vector<std::string> albums;
    const Ausgabeordner output(base, root);
    const std::vector<ExtensionEntry> patterns = musterliste_bilden();
    for (const std::string& candidate : ordner_der_ebene(base, level)) {
        if (!output.enthaelt(candidate) || versteckter_name(fs::path(candidate).filename().string()) ||
            !baumeintrag_nehmen(candidate, false))
            continue;
        int32_t count = 0;
        int64_t bytes = 0;
        std::vector<std::shared_ptr<ZNImageFile>> pictures;
        bilddateien_einlesen(candidate, patterns, false, count, pictures, bytes);
        if (count == 0) continue;
        // The program's own pictures there (thumbnails, clones, decoration)
        // are named by the folder's record.
        const std::set<std::string> made = Ausgabeaufzeichnung::auf_platte_namen(candidate);
        for (const std::shared_ptr<ZNImageFile>& picture : pictures) {
            if (picture == nullptr || made.count(picture->ODateiname + "." + picture->ODateiart) != 0) continue;
            albums.push_back(candidate);
            break;
        }
    }
    std::sort(albums.begin(), albums.end());
    return albums;
}

}  // namespace galvora
