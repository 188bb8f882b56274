#include "generation/picture_collection.h"

#include <algorithm>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <span>
#include <vector>

#include "foundation/error.h"
#include "foundation/messages.h"
#include "foundation/read_gate.h"
#include "foundation/sorting.h"
#include "foundation/string_helpers.h"
#include "generation/loop_steps.h"
#include "generation/output_paths.h"
#include "generation/picture_scanner.h"
#include "generation/run_accessors.h"
#include "generation/run.h"
#include "generation/run_port.h"
#include "generation/run_texts.h"
#include "generation/settings_access.h"
#include "image/image_file_record.h"
#include "image/imaging_error.h"
#include "image/picture_io.h"
#include "image/picture_type.h"
#include "picture/jpeg_completeness.h"

namespace galvora {

namespace {

void ordnen(const Laufzustand& run, std::span<std::shared_ptr<ZNImageFile>> pictures) {
    if (!run.HtmlErzeugen) {
        bilddateien_sortieren(pictures, kSortName, kSortUp);
        return;
    }
    // Sorting by dimension uses the sizes measured when the unreadable
    // pictures were sorted out.
    bilddateien_sortieren(pictures, setting_int(kSetThumbSortierung), setting_int(kSetThumbSortierrichtung));
}

// The original's path, as the run names it.
std::string originalpfad(const LaufAuftrag& job, const Verzeichnissatz& d, const ZNImageFile& p) {
    return job.basisverzeichnis + "/" + d.relativer_pfad + "/" + p.ODateiname + "." + p.ODateiart;
}

// Pictures whose file cannot be read (no picture at all, an empty file, a
// damaged head, a JPEG or TIFF cut short before the end of its data) would
// get pages with a broken picture: they are named in the run's log and left
// out of the directory, its pages and every count before anything is planned
// around them; they are returned. The window program asks about each, as
// about a picture that fails later: OK leaves it out and goes on, Cancel
// stops the run.
std::vector<std::shared_ptr<ZNImageFile>> unlesbare_aussortieren(Lauf& lauf, Verzeichnissatz& d) {
    Laufzustand& run = lauf.zustand;
    LaufAuftrag& job = lauf.auftrag;
    const size_t n = std::min(d.bilddateien.size(), static_cast<size_t>(std::max<int32_t>(d.bildanzahl, 0)));
    d.bilddateien.resize(n);
    std::vector<std::shared_ptr<ZNImageFile>> unreadable;
    std::erase_if(d.bilddateien, [&](const std::shared_ptr<ZNImageFile>& p) {
        if (!p) return true;
        if (CancelRequested) return false;
        const std::string path = originalpfad(job, d, *p);
        try {
            // Opened through the read gate, as the picture will be when it is
            // made. The head is read once: the picture's processing takes over
            // the sizes and the orientation.
            const Lesetordatei file(path, Lesezweck::bild);
            if (!file) throw imaging_error(ImagingFault::cannot_open, "GetImageDims", "IS_OpenFileSource");
            StoredOrientation orientation;
            GetImageDims(file.name(), p->OBildtyp, p->ODimX, p->ODimY, nullptr, nullptr, &p->ODekoderBytes,
                         &p->OFarbprofilBytes, &orientation);
            p->OAusrichtung = orientation.value;
            p->OKopieZeigtAusrichtung = orientation.copy_shows_turned;
            if (p->OBildtyp != picture_type::jpeg || jpeg_vollstaendig(file.name())) return false;
            throw imaging_error(ImagingFault::bad_data, "ReadImage", "IS_ReadXXX");
        } catch (const GalvoraError& e) {
            // Read as far as a stop let it: the run stops, the picture is no fault.
            if (bild_angehalten(e.info())) return false;
            if (bildfehler_fragen(lauf, e.info(), path)) CancelRequested = true;
        }
        ++run.FehlerhafteBilder;
        d.bildbytes -= p->OBytes;
        job.bildbytes_gesamt -= p->OBytes;
        job.basis_bildanzahl -= 1;
        unreadable.push_back(p);
        return true;
    });
    d.bildanzahl = static_cast<int32_t>(d.bilddateien.size());
    return unreadable;
}

// Pictures of one folder whose names differ only in their extension (a.bmp,
// a.tif, a.jpg) would share one thumbnail and one page: each later one gets
// the extension, and where needed a number, added to its name. A clone is
// renamed with it; without clones the original keeps serving under its own
// name and only the page and the thumbnail take the new one.
void eindeutig_benennen(const RunPicture& picture, std::span<std::shared_ptr<ZNImageFile>> pictures) {
    std::set<std::string> taken;
    for (auto& p : pictures) {
        p->Seitenname.clear();
        const std::string base = p->CDateiname;
        std::string name = base;
        for (int32_t n = 1; taken.contains(utf8_to_lower(name)); ++n)
            name = base + "_" + p->ODateiart + (n > 1 ? "_" + std::to_string(n) : std::string());
        taken.insert(utf8_to_lower(name));
        if (name == base) continue;
        if (picture.ClonenDurchführen()) {
            p->CDateiname = name;
        } else {
            p->Seitenname = name;
        }
        if (picture.ThumbDurchführen()) p->TDateiname = name;
    }
}

// A clone or thumbnail name that with its extension would not fit in a file
// name (a long picture name with the extension added above, or a long rename
// mask) is shortened the way page names are: its leading bytes and a short
// hash of the whole name, the same in every run. Without clones the original
// serves under its own name, which fits.
void passend_kuerzen(const RunPicture& picture, std::span<std::shared_ptr<ZNImageFile>> pictures) {
    for (auto& p : pictures) {
        if (picture.ClonenDurchführen()) p->CDateiname = seitenname_passend(p->CDateiname, "." + p->CDateiart);
        if (picture.ThumbDurchführen()) p->TDateiname = seitenname_passend(p->TDateiname, "." + p->TDateiart);
    }
}

// A clone that would keep its original's kind (CLONE_CONVERT off) is made
// as a JPEG, as with "Clone as JPG", where no browser shows that kind (a
// TIFF, a Photoshop file, a camera RAW file): its page shows a picture.
bool als_jpeg_geklont(const Bildkonfiguration& config, const ZNImageFile& p) {
    return config.format_behalten && !browser_shows(p.OBildtyp);
}

void benennen(const Laufzustand& run, const Verzeichnissatz& d, std::span<std::shared_ptr<ZNImageFile>> pictures) {
    const RunPicture& picture = *run.AktuellesBild;
    const CloneUmbenennung& rename = run.bildkonfiguration.umbenennung;
    long number = 0;
    for (auto& p : pictures) {
        ++number;
        if (picture.ClonenDurchführen()) {
            p->CDateiname = rename.an ? umbenennungsmaske_anwenden(rename.maske, rename.stellen, rename.suchen,
                                                                   rename.ersetzen, rename.modus, d.relativer_pfad,
                                                                   p->ODateiname, number)
                                      : p->ODateiname;
            // The directory text of the mask ("g/n" at level 2) or a replacement
            // may bring a "/": the clone stays a file in its own clone folder,
            // named like its page.
            std::replace(p->CDateiname.begin(), p->CDateiname.end(), '/', '_');
            if (run.bildkonfiguration.format_behalten && !als_jpeg_geklont(run.bildkonfiguration, *p)) {
                p->CDateiart = p->ODateiart;
                p->CBildtyp = p->OBildtyp;
            } else {
                p->CDateiart = "jpg";
                p->CBildtyp = 6;
            }
        } else {
            p->CDateiname = p->ODateiname;
            p->CDateiart = p->ODateiart;
            p->CBildtyp = p->OBildtyp;
        }
        if (picture.ThumbDurchführen()) {
            p->TDateiname = p->CDateiname;
            p->TDateiart = "jpg";
            p->TBildtyp = 6;
        }
    }
    eindeutig_benennen(picture, pictures);
    passend_kuerzen(picture, pictures);
}

// The names the unreadable pictures of a directory had when they were read:
// those they get among the pictures shown, ordered and named together. That
// is done on copies (a sort exchanges the records' contents), so that the
// names of the pictures shown stay theirs; each unreadable picture takes the
// names of its copy, known by its file's name. What an earlier run made for
// them under these names leaves the gallery as the files of any picture
// left out of the pages do (earlier_outputs.h).
void unlesbare_benennen(const Laufzustand& run, const Verzeichnissatz& d,
                        std::span<const std::shared_ptr<ZNImageFile>> shown,
                        const std::vector<std::shared_ptr<ZNImageFile>>& unreadable) {
    if (unreadable.empty()) return;
    std::vector<std::shared_ptr<ZNImageFile>> all;
    for (const auto& p : unreadable) all.push_back(std::make_shared<ZNImageFile>(*p));
    for (const auto& p : shown) all.push_back(std::make_shared<ZNImageFile>(*p));
    ordnen(run, all);
    benennen(run, d, all);
    for (const auto& p : unreadable) {
        for (const auto& named : all) {
            if (named->ODateiname != p->ODateiname || named->ODateiart != p->ODateiart) continue;
            p->CDateiname = named->CDateiname;
            p->CDateiart = named->CDateiart;
            p->CBildtyp = named->CBildtyp;
            p->TDateiname = named->TDateiname;
            p->TDateiart = named->TDateiart;
            p->TBildtyp = named->TBildtyp;
            p->Seitenname = named->Seitenname;
            break;
        }
    }
}

}  // namespace

void bilder_zusammenstellen(Lauf& lauf) {
    Laufzustand& run = lauf.zustand;
    std::vector<Verzeichnissatz>& directories = lauf.auftrag.verzeichnisse;
    // The first picture of each kind whose clones are made as JPEGs.
    std::map<int32_t, std::string> as_jpeg;
    for (size_t index = 0; index < directories.size(); ++index) {
        Verzeichnissatz& d = directories[index];
        lauf.port.tree_node_image(d.baumknoten, "checked_rot");
        const std::vector<std::shared_ptr<ZNImageFile>> unreadable = unlesbare_aussortieren(lauf, d);
        const int64_t total = static_cast<int64_t>(run.BilderGesamt) + d.bildanzahl;
        if (total > std::numeric_limits<int32_t>::max()) throw GalvoraError(6, "erzeugung_durchfuehren", "Overflow");
        run.BilderGesamt = static_cast<int32_t>(total);
        const size_t n = std::min(d.bilddateien.size(), static_cast<size_t>(std::max<int32_t>(d.bildanzahl, 0)));
        std::span<std::shared_ptr<ZNImageFile>> pictures(d.bilddateien.data(), n);
        ordnen(run, pictures);
        benennen(run, d, pictures);
        unlesbare_benennen(run, d, pictures, unreadable);
        for (const auto& p : unreadable) run.Ausgelassen.emplace_back(index, p);
        for (const auto& p : pictures) {
            if (run.AktuellesBild->ClonenDurchführen()) {
                if (als_jpeg_geklont(run.bildkonfiguration, *p))
                    as_jpeg.emplace(p->OBildtyp, originalpfad(lauf.auftrag, d, *p));
            } else if (original_ungezeigt(p->OBildtyp)) {
                // Its pages link the original itself, which no browser
                // shows: named with the switches that make it a clone.
                ++run.UngezeigteBilder;
                const std::string path = originalpfad(lauf.auftrag, d, *p);
                lauf.port.log_line(lauftext("InfOriginalNotShown", {anzeigepfad(path), bildart_name(p->OBildtyp, path),
                                                                    klonschalter()}));
            } else if (original_gedreht_gezeigt(*p)) {
                // Its pages link the original, which a browser shows lying
                // on its side: named with the switches that make it a
                // clone standing upright.
                ++run.UngezeigteBilder;
                lauf.port.log_line(lauftext("InfOriginalTurned", {anzeigepfad(originalpfad(lauf.auftrag, d, *p)),
                                                                   klonschalter()}));
            }
        }
    }
    for (const auto& [type_code, path] : as_jpeg)
        lauf.port.log_line(lauftext("InfCloneAsJpeg", {bildart_name(type_code, path), anzeigepfad(path)}));
    // A directory left without pictures (all of them unreadable) stays in
    // the run: its hook runs and it is counted, but it gets no page and no
    // page links to it.
    run.bildsummen = bildsummen(directories);
}

}  // namespace galvora
