#include "generation/output_folders.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>

#include "foundation/file_helpers.h"
#include "foundation/messages.h"
#include "foundation/output_file.h"
#include "foundation/path_helpers.h"
#include "foundation/string_helpers.h"
#include "generation/decoration_copy.h"
#include "generation/output_paths.h"
#include "generation/output_record.h"
#include "generation/run.h"
#include "generation/run_port.h"
#include "generation/run_variables.h"
#include "generation/script_variables.h"
#include "generation/settings_access.h"

namespace galvora {

namespace fs = std::filesystem;

Aufzeichnungsbeginn aufzeichnungsbeginn(const LaufAuftrag& job) {
    const std::string& root = job.cloneverzeichnis;
    // A gallery made without a record shows itself by the thumbnail or page
    // folder the profile names, there before this run and without a record
    // (one with a record this version made itself).
    auto da = [&](Setting setting) {
        struct stat st {};
        const std::string& name = setting_text(setting);
        const std::string folder = root + "/" + name;
        return unterordner_gueltig(root, name) && ::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
               ::lstat((folder + "/" + kOutputRecordName).c_str(), &st) != 0;
    };
    std::vector<std::string> folders;
    for (const Ausgabebereich& area : ausgabebereiche(job)) folders.push_back(area.folder);
    return {root, std::move(folders), da(kSetThumbDirname) || da(kSetHtmlBase), job.uebernahme};
}

size_t uebernehmbare_dateien(const LaufAuftrag& job, RunPort& port) {
    Ausgabeaufzeichnung record(job, port);
    const Aufzeichnungsbeginn beginning = aufzeichnungsbeginn(job);
    record.beginnen(beginning.root, beginning.folders, beginning.gallery_shaped, false);
    const size_t files = record.uebernehmbare_dateien();
    record.beenden();
    return files;
}

namespace {

// True when `folder` is the user's home folder or one of its parents: a
// profile's output folder there would empty the user's own files.
bool haelt_heimatordner(const std::string& folder) {
    const char* home = std::getenv("HOME");
    return home != nullptr && home[0] == '/' && ordner_enthaelt(folder, home);
}

// Empties a folder of the output, but never one that holds the originals or
// the user's home folder; such a folder is refused with a message.
bool inhalt_loeschen(Lauf& lauf, const std::string& folder, const std::string& progress_text) {
    if (haelt_originale(folder, lauf.auftrag)) {
        meldung(program_title(), MB_ICON_EXCLAMATION, "ErrClonesDirIsBase", {folder});
        return false;
    }
    if (haelt_heimatordner(folder)) {
        meldung(program_title(), MB_ICON_EXCLAMATION, "ErrCleanHomeFolder", {folder});
        return false;
    }
    lauf.port.status_text(progress_text);
    // Only what the program wrote there goes, and a failed deletion does not
    // stop the run.
    lauf.aufzeichnung.leeren(folder, lauf.auftrag.loeschoption);
    return true;
}

// Makes root/name (one level: root must exist) or empties it when asked.
// False after the message of `error_key`.
bool unterordner_bereitstellen(Lauf& lauf, const std::string& root, const std::string& name, bool clean,
                               const std::string& progress_text, const char* error_key) {
    const std::string folder = root + "/" + name;
    std::error_code ec;
    if (!unterordner_gueltig(root, name)) {
        ec = std::make_error_code(std::errc::no_such_file_or_directory);
    } else if (!ausgabeordner_pruefen(root, folder)) {
        return false;
    } else if (verzeichnis_existiert(folder, 2)) {
        remove_stale_temporaries(folder);
        lauf.aufzeichnung.ordner_einrichten(folder);
        if (!clean) return true;
        return inhalt_loeschen(lauf, folder, progress_text);
    } else {
        fs::create_directory(folder, ec);
        if (!ec && !fs::is_directory(folder)) ec = std::make_error_code(std::errc::not_a_directory);
        if (!ec) lauf.aufzeichnung.ordner_einrichten(folder);
    }
    if (ec) {
        meldung(program_title(), MB_ICON_EXCLAMATION, error_key,
                {std::to_string(error_number_from_system(ec)), folder});
        return false;
    }
    return true;
}

}  // namespace

bool ausgabeverzeichnisse_vorbereiten(Lauf& lauf) {
    Laufzustand& run = lauf.zustand;
    const std::string& root = lauf.auftrag.cloneverzeichnis;
    RunPicture& picture = *run.AktuellesBild;
    // Temporary files a killed run left behind; the lock keeps any other
    // run's from being taken for them.
    remove_stale_temporaries(root);

    if (picture.ClonenDurchführen() && setting_is_one(kSetCloneDirclean)) {
        if (!inhalt_loeschen(lauf, root, run.texte.InfClonesDelete)) return false;
    }

    if (picture.ThumbDurchführen()) {
        if (!unterordner_bereitstellen(lauf, root, setting_text(kSetThumbDirname), setting_is_one(kSetThumbdirClean),
                                       run.texte.InfThumbsDelete, "ErrThumbMkDir")) {
            return false;
        }
        thumb_dim_setzen(lauf.variablen);
    }

    if (!run.HtmlErzeugen) return true;
    if (!unterordner_bereitstellen(lauf, root, setting_text(kSetHtmlBase), setting_is_one(kSetHtmlDirclean),
                                   run.texte.InfHTMLDelete, "ErrHTMLBaseMkDir")) {
        return false;
    }
    if (setting_is_one(kSetDecoCopy)) {
        lauf.port.status_text(run.texte.InfDecoCopy);
        if (!deko_kopieren(root, lauf.aufzeichnung)) return false;
    }
    run.NavErweitert = setting_is_one(kSetNavExtended);
    run.BildNavErweitert = setting_is_one(kSetHtmlBildNavExtended);
    const LinkPraefixe prefixes = link_praefixe(lauf.auftrag.auswertelevel);
    run.ThumbseitenPraefix = prefixes.thumbseiten;
    run.BildseitenPraefix = prefixes.bildseiten;
    run.BildZuThumbPraefix = prefixes.bild_zu_thumb;
    variable_setzen(lauf.variablen.deco_ref, url_kodieren(run.ThumbseitenPraefix + setting_text(kSetDecoPath)));
    return true;
}

}  // namespace galvora
