#include "generation/read_area.h"

#include <filesystem>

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
bool von_galvora_geschrieben(const std::string& real) {
    const std::string& root = lauf_auftrag().cloneverzeichnis;
    if (!offen_unter(real, root)) return false;
    const fs::path file(real);
    return ausgabeaufzeichnung().verzeichnet(file.parent_path().string(), file.filename().string());
}

// No folder on the way from the file system's root is hidden.
bool nirgends_versteckt(const std::string& real) {
    for (const fs::path& part : fs::path(real).relative_path())
        if (versteckter_name(part.string())) return false;
    return true;
}

}  // namespace

bool im_lesebereich(const std::string& real, Lesezweck zweck) {
    const bool basis = offen_unter(real, lauf_auftrag().basisverzeichnis);
    switch (zweck) {
        case Lesezweck::bild: return basis;
        case Lesezweck::dekoration: return in_einem_pool(real);
        default: break;
    }
    if (basis || in_einem_pool(real) || offen_unter(real, program_folder().string()) ||
        offen_unter(real, benutzerprofilordner()))
        return true;
    if (zweck == Lesezweck::effektbild) return false;
    if (von_galvora_geschrieben(real)) return true;
    return zweck == Lesezweck::skriptdatei && nirgends_versteckt(real);
}

void lesebereich_anmelden() { set_lesebereich(im_lesebereich); }

}  // namespace galvora
