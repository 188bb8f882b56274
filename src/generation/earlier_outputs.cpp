#include "generation/earlier_outputs.h"

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "foundation/string_helpers.h"
#include "generation/loop_steps.h"
#include "generation/page_skeleton.h"
#include "generation/picture_making.h"
#include "generation/picture_pages.h"
#include "generation/run.h"
#include "generation/settings_access.h"
#include "image/image_file_record.h"

namespace galvora {

namespace {

namespace fs = std::filesystem;

// The extensions a picture file may have, in lower case: those of every
// picture kind's list and those of the kinds clones are written in.
std::set<std::string> bildendungen() {
    std::set<std::string> endings{"jpg", "png", "tif", "gif", "bmp", "psd", "tga", "pcx"};
    for (int s = kSetTypeExtensionFirst; s <= kSetTypeExtensionLast; ++s)
        for (const std::string& e : split_trimmed_list(setting_text(static_cast<Setting>(s))))
            endings.insert(utf8_to_lower(e));
    return endings;
}

std::string dateiname(const std::string& name, const std::string& endung) { return name + "." + endung; }

// The pictures of one directory: those on its pages, and those the run left
// out of them.
struct Verzeichnisbilder {
    std::vector<const ZNImageFile*> gezeigt;
    std::vector<const ZNImageFile*> ausgelassen;
};

class Fruehere {
public:
    explicit Fruehere(Lauf& lauf) : lauf_(lauf), endungen_(bildendungen()) {}

    void verzeichnis(const Verzeichnissatz& d, const Verzeichnisbilder& bilder) {
        const RunPicture& picture = *lauf_.zustand.AktuellesBild;
        const Bildordner folders = bildordner(lauf_, d);
        if (picture.ClonenDurchführen()) clones(folders, bilder);
        for (const ZNImageFile* p : bilder.ausgelassen) {
            if (picture.ThumbDurchführen())
                weg(folders.thumbordner + "/" + dateiname(p->TDateiname, p->TDateiart), "InfEarlierLeftOut");
            const Laufzustand& run = lauf_.zustand;
            if (run.HtmlErzeugen && run.BildseitenErzeugen) {
                const std::string folder = bildseitenordner(lauf_.auftrag.cloneverzeichnis, d, true);
                weg(folder + "/" + bildseitenname(run, lauf_.auftrag.auswertelevel, *p) + run.HtmlEndung,
                    "InfEarlierLeftOut");
            }
        }
    }

private:
    // The files of a picture kind in the clone folder that are named like
    // the clone or the original of a picture of the directory but are none
    // of the clones (or thumbnails, in the same folder) the run made: the
    // clones an earlier run made for them under another name.
    void clones(const Bildordner& folders, const Verzeichnisbilder& bilder) {
        std::set<std::string> made;
        std::map<std::string, const char*> stems;
        const bool thumbs_here = !folders.thumbordner.empty() && dieselben(folders.thumbordner, folders.cloneordner);
        for (const ZNImageFile* p : bilder.gezeigt) {
            made.insert(dateiname(p->CDateiname, p->CDateiart));
            if (thumbs_here) made.insert(dateiname(p->TDateiname, p->TDateiart));
            stems.emplace(p->CDateiname, "InfEarlierClone");
            stems.emplace(p->ODateiname, "InfEarlierClone");
        }
        for (const ZNImageFile* p : bilder.ausgelassen) {
            stems[p->CDateiname] = "InfEarlierLeftOut";
            stems[p->ODateiname] = "InfEarlierLeftOut";
        }
        std::vector<std::pair<std::string, const char*>> earlier;
        std::error_code ec;
        for (const fs::directory_entry& entry : fs::directory_iterator(folders.cloneordner, ec)) {
            std::error_code type_ec;
            if (entry.is_symlink(type_ec) || !entry.is_regular_file(type_ec)) continue;
            const std::string name = entry.path().filename().string();
            const size_t dot = name.rfind('.');
            if (name.starts_with(".") || dot == std::string::npos || made.count(name) != 0) continue;
            const auto stem = stems.find(name.substr(0, dot));
            if (stem == stems.end() || endungen_.count(utf8_to_lower(name.substr(dot + 1))) == 0) continue;
            earlier.emplace_back(folders.cloneordner + "/" + name, stem->second);
        }
        for (const auto& [path, key] : earlier) weg(path, key);
    }

    static bool dieselben(const std::string& a, const std::string& b) {
        std::error_code ec;
        return fs::equivalent(a, b, ec);
    }

    // Through the record, which takes only what an earlier run made; never
    // an original of the run.
    void weg(const std::string& path, const char* key) {
        if (lauf_.aufzeichnung.ist_original(path)) return;
        lauf_.aufzeichnung.entfernen(path, lauf_.auftrag.loeschoption, key);
    }

    Lauf& lauf_;
    const std::set<std::string> endungen_;
};

}  // namespace

void fruehere_dateien_entfernen(Lauf& lauf) {
    const LaufAuftrag& job = lauf.auftrag;
    std::vector<Verzeichnisbilder> bilder(job.verzeichnisse.size());
    for (size_t i = 0; i < job.verzeichnisse.size(); ++i) {
        const Verzeichnissatz& d = job.verzeichnisse[i];
        const auto count = static_cast<size_t>(std::max(bilder_im_verzeichnis(d), 0));
        for (size_t j = 0; j < count && j < d.bilddateien.size(); ++j)
            if (d.bilddateien[j]) bilder[i].gezeigt.push_back(d.bilddateien[j].get());
    }
    for (const auto& [i, record] : lauf.zustand.Ausgelassen)
        if (i < bilder.size() && record) bilder[i].ausgelassen.push_back(record.get());
    Fruehere fruehere(lauf);
    for (size_t i = 0; i < job.verzeichnisse.size(); ++i) fruehere.verzeichnis(job.verzeichnisse[i], bilder[i]);
}

}  // namespace galvora
