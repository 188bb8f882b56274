#include "generation/output_folders.h"

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "foundation/file_helpers.h"
#include "foundation/language.h"
#include "foundation/messages.h"
#include "foundation/path_helpers.h"
#include "foundation/string_helpers.h"
#include "generation/decoration_copy.h"
#include "generation/loop_steps.h"
#include "generation/output_paths.h"
#include "generation/output_record.h"
#include "generation/run.h"
#include "generation/run_port.h"
#include "generation/run_variables.h"
#include "generation/script_variables.h"
#include "generation/settings_access.h"
#include "platform/user_folders.h"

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
    std::vector<std::string> file_folders;
    for (const Ausgabebereich& area : ausgabebereiche(job)) {
        folders.push_back(area.folder);
        if (area.dateien) file_folders.push_back(area.folder);
    }
    // The index or frame page in the root itself.
    if (setting_is_one(kSetGenerateHtml) &&
        ((setting_is_one(kSetGenerateIndex) && setting_is_one(kSetHtmlIndexInBasedir)) ||
         (setting_is_one(kSetGenerateFrame) && setting_is_one(kSetHtmlFrameInBasedir))))
        file_folders.push_back(root);
    return {root, std::move(folders), std::move(file_folders), da(kSetThumbDirname) || da(kSetHtmlBase),
            job.uebernahme};
}

size_t uebernehmbare_dateien(const LaufAuftrag& job, RunPort& port) {
    Ausgabeaufzeichnung record(job, port);
    Aufzeichnungsbeginn beginning = aufzeichnungsbeginn(job);
    beginning.uebernahme = false;
    const AufzeichnungAktiv begun(record, beginning);
    return record.uebernehmbare_dateien();
}

namespace {

// True when `folder` is the user's home folder or one of its parents: a
// profile's output folder there would empty the user's own files.
bool haelt_heimatordner(const std::string& folder) {
    const fs::path home = guarded_home_folder();
    return !home.empty() && ordner_enthaelt(folder, home.string());
}

// A folder of the output may be emptied, but never one that holds the
// originals or the user's home folder; such a folder is refused with a
// message.
bool leeren_erlaubt(const LaufAuftrag& job, const std::string& folder) {
    if (haelt_originale(folder, job)) {
        // The message says which originals: the base folder itself, the
        // base folder below it, or picture directories in it.
        const std::string& base = job.basisverzeichnis;
        if (!ordner_enthaelt(folder, base)) {
            meldung(program_title(), MB_ICON_EXCLAMATION, "ErrCleanHoldsPictures", {folder, base});
        } else if (ordner_enthaelt(base, folder)) {
            meldung(program_title(), MB_ICON_EXCLAMATION, "ErrClonesDirIsBase", {folder});
        } else {
            meldung(program_title(), MB_ICON_EXCLAMATION, "ErrCleanAboveBase", {folder, base});
        }
        return false;
    }
    if (haelt_heimatordner(folder)) {
        meldung(program_title(), MB_ICON_EXCLAMATION, "ErrCleanHomeFolder", {folder});
        return false;
    }
    return true;
}

// Empties a folder of the output where it may be.
bool inhalt_loeschen(Lauf& lauf, const std::string& folder, const std::string& progress_text) {
    if (!leeren_erlaubt(lauf.auftrag, folder)) return false;
    lauf.port.status_text(progress_text);
    // Only what the program wrote there goes, and a failed deletion does not
    // stop the run.
    lauf.aufzeichnung.leeren(folder, lauf.auftrag.loeschoption);
    return true;
}

bool mkdir_fehlgeschlagen(Lauf& lauf, const char* error_key, const std::error_code& ec, const std::string& folder) {
    return ordnerfehler_melden(lauf, error_key, ErrorInfo{error_number_from_system(ec), "", ec.message(), ec.value()},
                               folder);
}

// Whether root/name may be set up: a folder one level below the root,
// reached without a link, that may be emptied when `clean` asks for it.
// False after the message (of `error_key` for a name that names no such
// folder).
bool unterordner_erlaubt(Lauf& lauf, const std::string& root, const std::string& name, bool clean,
                         const char* error_key) {
    const LaufAuftrag& job = lauf.auftrag;
    const std::string folder = root + "/" + name;
    if (!unterordner_gueltig(root, name))
        return ordnerfehler_melden(
            lauf, error_key,
            ErrorInfo{error_number_from_system(std::make_error_code(std::errc::no_such_file_or_directory)), "",
                      inq("Msg", "ReasonNoSubfolder")},
            folder);
    if (!ausgabeordner_pruefen(root, folder)) return false;
    return !clean || !verzeichnis_existiert(folder, 2) || leeren_erlaubt(job, folder);
}

// Makes root/name (one level: root must exist) or empties it when asked.
// False after the message of `error_key`.
bool unterordner_bereitstellen(Lauf& lauf, const std::string& root, const std::string& name, bool clean,
                               const std::string& progress_text, const char* error_key) {
    if (!unterordner_erlaubt(lauf, root, name, clean, error_key)) return false;
    const std::string folder = root + "/" + name;
    if (verzeichnis_existiert(folder, 2)) {
        lauf.aufzeichnung.zwischendateien_entfernen(folder);
        // Cleaned as it was found: a folder without a record says so.
        if (clean && !inhalt_loeschen(lauf, folder, progress_text)) return false;
        lauf.aufzeichnung.ordner_einrichten(folder);
        return true;
    }
    // Set up before it is made and after: the record knows it as the run's own.
    lauf.aufzeichnung.ordner_einrichten(folder);
    std::error_code ec;
    fs::create_directory(folder, ec);
    if (!ec && !fs::is_directory(folder)) ec = std::make_error_code(std::errc::not_a_directory);
    if (ec) return mkdir_fehlgeschlagen(lauf, error_key, ec, folder);
    lauf.aufzeichnung.ordner_einrichten(folder);
    return true;
}

// Every check that can refuse the run's output folders, made before the
// first of them is made or emptied: a refused run leaves the output as it
// found it. The folders of the directories are made as the run comes to
// them, and looked at again then.
bool ausgabeordner_zulassen(Lauf& lauf) {
    const LaufAuftrag& job = lauf.auftrag;
    const Laufzustand& run = lauf.zustand;
    const std::string& root = job.cloneverzeichnis;
    const RunPicture& picture = *run.AktuellesBild;
    if (picture.ClonenDurchführen() && setting_is_one(kSetCloneDirclean) && !leeren_erlaubt(job, root)) return false;
    if (picture.ThumbDurchführen() && !unterordner_erlaubt(lauf, root, setting_text(kSetThumbDirname),
                                                           setting_is_one(kSetThumbdirClean), "ErrThumbMkDir"))
        return false;
    if (run.HtmlErzeugen) {
        if (!unterordner_erlaubt(lauf, root, setting_text(kSetHtmlBase), setting_is_one(kSetHtmlDirclean),
                                 "ErrHTMLBaseMkDir"))
            return false;
        if (setting_is_one(kSetDecoCopy) && !deko_zulassen(root)) return false;
    }
    for (const Verzeichnissatz& d : job.verzeichnisse) {
        std::vector<std::string> folders;
        if (picture.ClonenDurchführen()) folders.push_back(root + "/" + d.relativer_pfad);
        if (picture.ThumbDurchführen()) folders.push_back(thumbnail_ordner(root, d));
        if (run.HtmlErzeugen) folders.push_back(bildseitenordner(root, d, run.BildseitenErzeugen));
        for (const std::string& folder : folders)
            if (!ausgabeordner_pruefen(root, folder)) return false;
    }
    return true;
}

}  // namespace

bool ausgabeverzeichnisse_vorbereiten(Lauf& lauf) {
    Laufzustand& run = lauf.zustand;
    const std::string& root = lauf.auftrag.cloneverzeichnis;
    RunPicture& picture = *run.AktuellesBild;
    // A base folder gone while the run waited for another on its output.
    if (basis_verloren(lauf) || !ausgabeordner_zulassen(lauf)) return false;
    // Temporary files a killed run left behind; the lock keeps any other
    // run's from being taken for them.
    lauf.aufzeichnung.zwischendateien_entfernen(root);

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
        if (!deko_kopieren(root, lauf.aufzeichnung, lauf.port, lauf.zustand.grund)) return false;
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
