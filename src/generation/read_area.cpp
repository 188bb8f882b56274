#include "generation/read_area.h"

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "foundation/program_info.h"
#include "generation/output_paths.h"
#include "generation/output_record.h"
#include "generation/run_state.h"
#include "profile/profiles.h"

namespace galvora {

namespace fs = std::filesystem;

namespace {

// `folder` resolved as far as it is there.
fs::path so_weit_aufgeloest(const std::string& folder) {
    std::error_code ec;
    fs::path resolved = fs::weakly_canonical(fs::path(folder), ec);
    return ec ? fs::path() : resolved;
}

}  // namespace

fs::path AufgeloesteOrdner::operator()(const std::string& folder) {
    {
        const std::lock_guard lock(mutex_);
        if (const auto found = known_.find(folder); found != known_.end()) return found->second;
    }
    char buffer[PATH_MAX];
    if (::realpath(folder.c_str(), buffer) == nullptr) return so_weit_aufgeloest(folder);
    const std::lock_guard lock(mutex_);
    return known_.emplace(folder, fs::path(buffer)).first->second;
}

namespace {

fs::path aufgeloest(const std::string& folder, AufgeloesteOrdner* folders) {
    if (folder.empty()) return {};
    return folders != nullptr ? (*folders)(folder) : so_weit_aufgeloest(folder);
}

// `real` is the folder `folder` resolved.
bool derselbe_ordner(const std::string& real, const std::string& folder, AufgeloesteOrdner* folders) {
    const fs::path same = aufgeloest(folder, folders);
    return !same.empty() && same == fs::path(real);
}

// `real` lies in `folder` with nothing hidden on the way; a folder also
// when it is `folder` itself.
bool im_ordner(const std::string& real, const std::string& folder, bool ordner, AufgeloesteOrdner* folders) {
    const fs::path resolved = aufgeloest(folder, folders);
    return offen_unter_aufgeloest(real, resolved) || (ordner && !resolved.empty() && resolved == fs::path(real));
}

bool in_einem_pool(const std::string& real, bool ordner, AufgeloesteOrdner* folders) {
    for (const std::string& pool : dekopools())
        if (im_ordner(real, pool, ordner, folders)) return true;
    return false;
}

// A folder of the output the program made: the output root, a folder the
// run makes its files in or one on the way to it from the root, or one that
// holds a record of the program's (a folder an earlier run wrote into).
// Another folder below the output (one of the user's, when a profile names
// the home as the gallery) is none: a script learns nothing of it, not even
// that it is there.
bool ein_ausgabeordner(const std::string& real, const LaufAuftrag& job, AufgeloesteOrdner* folders) {
    if (derselbe_ordner(real, job.cloneverzeichnis, folders)) return true;
    const fs::path root = aufgeloest(job.cloneverzeichnis, folders);
    if (!offen_unter_aufgeloest(real, root)) return false;
    const fs::path folder(real);
    for (const Ausgabebereich& area : ausgabebereiche(job)) {
        const fs::path made = aufgeloest(area.folder, folders);
        if (made == folder || offen_unter_aufgeloest(made.string(), folder)) return true;
    }
    return Ausgabeaufzeichnung::auf_platte_aufgezeichnet(real);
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
                    Ausgabeaufzeichnung* record, bool ordner, AufgeloesteOrdner* folders) {
    const auto in = [&](const std::string& folder) { return im_ordner(real, folder, ordner, folders); };
    const bool basis = in(job.basisverzeichnis);
    switch (zweck) {
        case Lesezweck::bild: return basis;
        case Lesezweck::dekoration: return in_einem_pool(real, ordner, folders);
        default: break;
    }
    if (basis || in_einem_pool(real, ordner, folders) || in(program_folder().string()) || in(benutzerprofilordner()))
        return true;
    if (zweck == Lesezweck::effektbild) return false;
    if (ordner ? ein_ausgabeordner(real, job, folders) : von_galvora_geschrieben(real, job.cloneverzeichnis, record))
        return true;
    return zweck == Lesezweck::skriptdatei && nirgends_versteckt(real);
}

LesebereichAktiv::LesebereichAktiv(const LaufAuftrag& job, Ausgabeaufzeichnung* record)
    : previous_(lesebereich()), roots_(lesewurzeln(job)) {
    set_lesebereich([&job, record, folders = std::make_shared<AufgeloesteOrdner>()](
                        const std::string& real, Lesezweck zweck, bool ordner) {
        return im_lesebereich(real, zweck, job, record, ordner, folders.get());
    });
}

LesebereichAktiv::~LesebereichAktiv() { set_lesebereich(std::move(previous_)); }

void lesebereich_anmelden() {
    set_lesebereich([](const std::string& real, Lesezweck zweck, bool ordner) {
        return im_lesebereich(real, zweck, lauf_auftrag(), nullptr, ordner);
    });
}

}  // namespace galvora
