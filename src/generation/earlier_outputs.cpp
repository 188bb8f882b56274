#include "generation/earlier_outputs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <exception>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "foundation/messages.h"
#include "foundation/output_file.h"
#include "foundation/path_helpers.h"
#include "foundation/string_helpers.h"
#include "generation/loop_steps.h"
#include "generation/output_paths.h"
#include "generation/output_record.h"
#include "generation/run_port.h"
#include "generation/run_texts.h"
#include "generation/page_skeleton.h"
#include "generation/picture_making.h"
#include "generation/picture_pages.h"
#include "generation/run.h"
#include "generation/settings_access.h"
#include "image/captured_metadata.h"
#include "image/image_file_record.h"
#include "image/picture_io.h"
#include "image/picture_type.h"
#include "picture/metadata_free_copy.h"
#include "platform/terminal_text.h"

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
        // The thumbnail and page of a picture left out, but never one a
        // picture shown has under the same name (an unreadable picture is
        // named as it was when it was read).
        std::set<std::string> shown;
        for (const ZNImageFile* p : bilder.gezeigt) {
            shown.insert(thumbnail(folders, *p));
            shown.insert(seite(d, *p));
        }
        for (const ZNImageFile* p : bilder.ausgelassen) {
            if (picture.ThumbDurchführen() && shown.count(thumbnail(folders, *p)) == 0)
                weg(thumbnail(folders, *p), "InfEarlierLeftOut");
            const Laufzustand& run = lauf_.zustand;
            if (run.HtmlErzeugen && run.BildseitenErzeugen && shown.count(seite(d, *p)) == 0)
                weg(seite(d, *p), "InfEarlierLeftOut");
        }
    }

private:
    static std::string thumbnail(const Bildordner& folders, const ZNImageFile& p) {
        return folders.thumbordner + "/" + dateiname(p.TDateiname, p.TDateiart);
    }
    std::string seite(const Verzeichnissatz& d, const ZNImageFile& p) const {
        const Laufzustand& run = lauf_.zustand;
        return bildseitenordner(lauf_.auftrag.cloneverzeichnis, d, true) + "/" +
               bildseitenname(run, lauf_.auftrag.auswertelevel, p) + run.HtmlEndung;
    }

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

// The folders of the list, each with its count, in the order first found;
// past the first few, how many more.
std::string ordnerliste(const std::vector<std::pair<std::string, size_t>>& folders) {
    constexpr size_t kShown = 8;
    std::string list;
    for (size_t i = 0; i < folders.size() && i < kShown; ++i)
        list += (i > 0 ? ", " : "") + einzeilig_maskiert(anzeigepfad(folders[i].first)) + " (" +
                std::to_string(folders[i].second) + ")";
    if (folders.size() > kShown) list += " " + lauftext("InfMoreFolders", {std::to_string(folders.size() - kShown)});
    return list;
}

// A file's count in its folder's entry.
void zaehlen(std::vector<std::pair<std::string, size_t>>& folders, const std::string& folder) {
    if (folders.empty() || folders.back().first != folder) folders.emplace_back(folder, 0);
    ++folders.back().second;
}

// True when the picture file at `path`, one the program made, still carries
// the photo's data (EXIF, XMP, IPTC, comments): read through one descriptor,
// by its content, whatever its name says.
bool traegt_fotodaten(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct Schliessen {
        int fd;
        ~Schliessen() { ::close(fd); }
    } closing{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    std::string head(kGuessPrefixBytes, '\0');
    const ssize_t got = ::pread(fd, head.data(), head.size(), 0);
    if (got <= 0) return false;
    head.resize(static_cast<size_t>(got));
    const int32_t type = type_code_for_guess(guess_file_type(head));
    const std::string name = "/proc/self/fd/" + std::to_string(fd);
    try {
        if (type == picture_type::jpeg || type == picture_type::png) {
            CapturedMetadata meta;
            int32_t width = 0, height = 0;
            GetImageDims(name, type, width, height, nullptr, &meta);
            return carries_photo_metadata(meta);
        }
        if (type == picture_type::tiff || type == picture_type::gif || type == picture_type::psd ||
            type == picture_type::tga)
            return copy_tells_more(name, type);
    } catch (const std::exception&) {
        // A file that cannot be read tells nothing.
    }
    return false;
}

// The clean-up switch that takes out the files of `folder` (an output
// folder of the run's root): the thumbnail and page folders have their own
// where the run makes their kind, the clone folders and whatever else the
// root's.
std::string aufraeumschalter(const Lauf& lauf, const std::string& folder) {
    const std::string& root = lauf.auftrag.cloneverzeichnis;
    const RunPicture& picture = *lauf.zustand.AktuellesBild;
    const auto below = [&](Setting setting) {
        const std::string& name = setting_text(setting);
        return unterordner_gueltig(root, name) && ordner_enthaelt(root + "/" + name, folder);
    };
    const auto schalter = [](std::initializer_list<Setting> settings) {
        std::string text;
        for (const Setting s : settings)
            text += (text.empty() ? "/" : " /") + Profileinstellungen()[static_cast<size_t>(s)].key + "=1";
        return text;
    };
    if (below(kSetThumbDirname) && picture.ThumbDurchführen()) return schalter({kSetThumbdirClean});
    if (below(kSetHtmlBase) && lauf.zustand.HtmlErzeugen) return schalter({kSetHtmlDirclean});
    if (picture.ClonenDurchführen()) return schalter({kSetCloneDirclean});
    return schalter({kSetGenerateClones, kSetCloneDirclean});
}

// The switches of the files, each once, in the order first found.
std::string schalterliste(const Lauf& lauf, const std::vector<std::pair<std::string, size_t>>& folders) {
    std::vector<std::string> switches;
    for (const auto& [folder, count] : folders) {
        std::string s = aufraeumschalter(lauf, folder);
        if (std::find(switches.begin(), switches.end(), s) == switches.end()) switches.push_back(std::move(s));
    }
    std::string text;
    for (const std::string& s : switches) text += (text.empty() ? "" : ", ") + s;
    return text;
}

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

void liegengebliebene_nennen(Lauf& lauf) {
    const LaufAuftrag& job = lauf.auftrag;
    // The clones and thumbnails of the pictures shown, which the run keeps
    // without a word to the record where they are up to date, and the pages
    // it put into place; the rest the record knows from the door.
    std::set<std::string> made(lauf.seiten.eingesetzt.begin(), lauf.seiten.eingesetzt.end());
    for (const Verzeichnissatz& d : job.verzeichnisse) {
        const Bildordner folders = bildordner(lauf, d);
        const auto count = static_cast<size_t>(std::max(bilder_im_verzeichnis(d), 0));
        for (size_t j = 0; j < count && j < d.bilddateien.size(); ++j) {
            const ZNImageFile* p = d.bilddateien[j].get();
            if (p == nullptr) continue;
            if (!folders.cloneordner.empty())
                made.insert(folders.cloneordner + "/" + dateiname(p->CDateiname, p->CDateiart));
            if (!folders.thumbordner.empty())
                made.insert(folders.thumbordner + "/" + dateiname(p->TDateiname, p->TDateiart));
        }
    }
    std::vector<std::string> passed_over;
    if (unterordner_gueltig(job.cloneverzeichnis, setting_text(kSetDecoPath)))
        passed_over.push_back(job.cloneverzeichnis + "/" + setting_text(kSetDecoPath));
    const std::vector<Ausgabeaufzeichnung::Liegengeblieben> left =
        lauf.aufzeichnung.liegengebliebene(made, passed_over);
    if (left.empty()) return;
    std::vector<std::pair<std::string, size_t>> all, with_data;
    const bool data_kept = setting_is_one(kSetCloneMetadata);
    for (const Ausgabeaufzeichnung::Liegengeblieben& file : left) {
        const std::string folder = folder_of(file.pfad);
        zaehlen(all, folder);
        if (!data_kept && file.eigen && traegt_fotodaten(file.pfad)) zaehlen(with_data, folder);
    }
    const auto total = [](const std::vector<std::pair<std::string, size_t>>& folders) {
        size_t n = 0;
        for (const auto& entry : folders) n += entry.second;
        return std::to_string(n);
    };
    if (!with_data.empty())
        lauf.port.log_line(
            lauftext("InfLeftWithData", {total(with_data), ordnerliste(with_data), schalterliste(lauf, with_data)}));
    lauf.port.log_line(lauftext("InfLeftInGallery", {total(all), ordnerliste(all), schalterliste(lauf, all)}));
}

}  // namespace galvora
