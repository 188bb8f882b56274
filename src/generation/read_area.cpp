#include "generation/read_area.h"

#include <filesystem>
#include <vector>

#include "foundation/program_info.h"
#include "generation/output_paths.h"
#include "generation/output_record.h"
#include "generation/run_state.h"
#include "profile/profiles.h"

namespace galvora {

namespace fs = std::filesystem;

namespace {

// `real` is the folder `folder` resolved.
bool derselbe_ordner(const std::string& real, const std::string& folder) {
    if (folder.empty()) return false;
    std::error_code ec;
    const fs::path same = fs::weakly_canonical(fs::path(folder), ec);
    return !ec && same == fs::path(real);
}

// `real` lies in `folder` with nothing hidden on the way; a folder also
// when it is `folder` itself.
bool im_ordner(const std::string& real, const std::string& folder, bool ordner) {
    return offen_unter(real, folder) || (ordner && derselbe_ordner(real, folder));
}

bool in_einem_pool(const std::string& real, bool ordner) {
    for (const std::string& pool : dekopools())
        if (im_ordner(real, pool, ordner)) return true;
    return false;
}

// The output root, or a folder the run makes its files in or one below it.
bool ein_ausgabeordner(const std::string& real, const LaufAuftrag& job) {
    if (derselbe_ordner(real, job.cloneverzeichnis)) return true;
    for (const Ausgabebereich& area : ausgabebereiche(job))
        if (im_ordner(real, area.folder, true)) return true;
    return false;
}

// A file of the output the program wrote itself: below the output root and
// named by its folder's record.
bool von_galvora_geschrieben(const std::string& real, const std::string& root, Ausgabeaufzeichnung* record) {
    if (!offen_unter(real, root)) return false;
    const fs::path file(real);
    const std::string folder = file.parent_path().string();
    const std::string name = file.filename().string();
    return record != nullptr ? record->verzeichnet(folder, name)
                             : Ausgabeaufzeichnung::auf_platte_verzeichnet(folder, name);
}

// No folder on the way from the file system's root is hidden.
bool nirgends_versteckt(const std::string& real) {
    for (const fs::path& part : fs::path(real).relative_path())
        if (versteckter_name(part.string())) return false;
    return true;
}

// The folders of the read area of `job`, the roots its files are opened
// beneath: the base folder, the output root, the program's resources, the
// user's profile folder and the decoration pools.
std::vector<std::string> lesewurzeln(const LaufAuftrag& job) {
    std::vector<std::string> roots{job.basisverzeichnis, job.cloneverzeichnis, program_folder().string(),
                                   benutzerprofilordner()};
    for (const std::string& pool : dekopools()) roots.push_back(pool);
    return roots;
}

}  // namespace

bool im_lesebereich(const std::string& real, Lesezweck zweck, const LaufAuftrag& job,
                    Ausgabeaufzeichnung* record, bool ordner) {
    const auto in = [&](const std::string& folder) { return im_ordner(real, folder, ordner); };
    const bool basis = in(job.basisverzeichnis);
    switch (zweck) {
        case Lesezweck::bild: return basis;
        case Lesezweck::dekoration: return in_einem_pool(real, ordner);
        default: break;
    }
    if (basis || in_einem_pool(real, ordner) || in(program_folder().string()) || in(benutzerprofilordner()))
        return true;
    if (zweck == Lesezweck::effektbild) return false;
    if (ordner ? ein_ausgabeordner(real, job) : von_galvora_geschrieben(real, job.cloneverzeichnis, record))
        return true;
    return zweck == Lesezweck::skriptdatei && nirgends_versteckt(real);
}

LesebereichAktiv::LesebereichAktiv(const LaufAuftrag& job, Ausgabeaufzeichnung* record)
    : previous_(lesebereich()), roots_(lesewurzeln(job)) {
    set_lesebereich([&job, record](const std::string& real, Lesezweck zweck, bool ordner) {
        return im_lesebereich(real, zweck, job, record, ordner);
    });
}

LesebereichAktiv::~LesebereichAktiv() { set_lesebereich(std::move(previous_)); }

void lesebereich_anmelden() {
    set_lesebereich([](const std::string& real, Lesezweck zweck, bool ordner) {
        return im_lesebereich(real, zweck, lauf_auftrag(), nullptr, ordner);
    });
}

}  // namespace galvora
