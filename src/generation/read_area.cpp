#include "generation/read_area.h"

#include <filesystem>
#include <vector>

#include "foundation/program_info.h"
#include "generation/output_record.h"
#include "generation/run_state.h"
#include "profile/profiles.h"

namespace galvora {

namespace fs = std::filesystem;

namespace {

bool in_einem_pool(const std::string& real) {
    for (const std::string& pool : dekopools())
        if (offen_unter(real, pool)) return true;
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
                    Ausgabeaufzeichnung* record) {
    const bool basis = offen_unter(real, job.basisverzeichnis);
    switch (zweck) {
        case Lesezweck::bild: return basis;
        case Lesezweck::dekoration: return in_einem_pool(real);
        default: break;
    }
    if (basis || in_einem_pool(real) || offen_unter(real, program_folder().string()) ||
        offen_unter(real, benutzerprofilordner()))
        return true;
    if (zweck == Lesezweck::effektbild) return false;
    if (von_galvora_geschrieben(real, job.cloneverzeichnis, record)) return true;
    return zweck == Lesezweck::skriptdatei && nirgends_versteckt(real);
}

LesebereichAktiv::LesebereichAktiv(const LaufAuftrag& job, Ausgabeaufzeichnung* record)
    : previous_(lesebereich()), roots_(lesewurzeln(job)) {
    set_lesebereich([&job, record](const std::string& real, Lesezweck zweck) {
        return im_lesebereich(real, zweck, job, record);
    });
}

LesebereichAktiv::~LesebereichAktiv() { set_lesebereich(std::move(previous_)); }

void lesebereich_anmelden() {
    set_lesebereich([](const std::string& real, Lesezweck zweck) {
        return im_lesebereich(real, zweck, lauf_auftrag(), nullptr);
    });
}

}  // namespace galvora
