#include "generation/loop_steps.h"

#include <cerrno>
#include <vector>

#include "foundation/language.h"
#include "foundation/messages.h"
#include "foundation/path_helpers.h"
#include "generation/output_paths.h"
#include "generation/page_skeleton.h"
#include "generation/run.h"
#include "generation/run_port.h"
#include "generation/run_texts.h"
#include "generation/script_variables.h"
#include "generation/settings_access.h"
#include "image/imaging_error.h"
#include "image/picture_io.h"
#include "platform/terminal_text.h"

namespace galvora {

namespace {

// What went wrong with a picture, between its number and its file: the
// failing step and the library call, or for a picture whose data is damaged
// (a cut-off or corrupt file), one read too slowly and a clone of a kind no
// encoder writes the words that say so.
std::vector<std::string> picture_error_parts(const ErrorInfo& error) {
    if (error.number == imaging_error_number(ImagingFault::bad_data)) return {lauftext("InfImageDamaged", {})};
    if (is_unwritable_type_error(error)) return {lauftext("InfCloneKindNotWritten", {})};
    // A reader that did not finish says nothing of the data: it may be whole.
    if (error.number == imaging_error_number(ImagingFault::timed_out)) return {lauftext("InfImageTooSlow", {})};
    return {error.source, error.description};
}

// "Image-Error", the number, and the parts and the file, in one line (the
// log's and the error output's) or in the lines of a message box; a line
// break in a part or the file's name (a name of the picture tree) shows
// escaped, so the text's lines are those made here. The line says that the
// picture is left out (the box asks whether to go on without it). A file the
// file system did not take (a full disk) leads with what the user reads: not
// written, why, and the file; the error's number and parts follow.
std::string picture_error_text(const ErrorInfo& error, const std::string& err_image, bool box) {
    const std::string after_number = box ? "\r\n\r\n" : ": ";
    const std::string between = box ? "\r\n" : ": ";
    std::string detail = "Image-Error " + std::to_string(error.number);
    std::string separator = after_number;
    std::vector<std::string> parts = picture_error_parts(error);
    if (!box && error.system_error == 0) parts.push_back(lauftext("InfPictureLeftOut", {}));
    for (const std::string& part : parts) {
        detail += separator + einzeilig_maskiert(part);
        separator = between;
    }
    const std::string file = einzeilig_maskiert(anzeigepfad(err_image));
    if (error.system_error == 0) return detail + separator + file;
    const std::string lead = lauftext("InfPictureNotWritten", {schreibgrund(error.system_error), file});
    return box ? lead + "\r\n\r\n" + detail : lead + " (" + detail + ")";
}

}  // namespace

bool basis_verloren(Lauf& lauf) {
    if (lauf.zustand.basis_weg) return true;
    if (lauf.basis.unter_seinem_namen()) return false;
    lauf.zustand.basis_weg = true;
    const std::string& base = lauf.auftrag.basisverzeichnis;
    std::string reason = basisverzeichnis_grund(base);
    if (reason.empty()) reason = inq("Msg", "ReasonBaseReplaced");
    const std::string shown = anzeigepfad(base);
    meldung(program_title(), MB_ICON_EXCLAMATION, "ErrBasedirGone", {shown, reason});
    std::string line = inq("Msg", "ErrBasedirGone");
    for (size_t at = line.find("%n"); at != std::string::npos; at = line.find("%n", at)) line.replace(at, 2, " ");
    lauf.port.keep_message(platzhalter_ersetzen(line, {einzeilig_maskiert(shown), reason}));
    lauf.zustand.grund.setzen({"RunFailedBase", {shown, reason}, 0});
    CancelRequested = true;
    return true;
}

bool ordnerfehler_melden(Lauf& lauf, const char* key, const ErrorInfo& error, const std::string& folder) {
    if (basis_verloren(lauf)) return false;
    return ordnerfehler_melden(lauf.port, lauf.zustand.grund, key, error, folder);
}

bool ordnerfehler_melden(RunPort& port, Laufgrund& grund, const char* key, const ErrorInfo& error,
                         const std::string& folder) {
    const std::string reason = error.system_error != 0 ? schreibgrund(error.system_error) : error.description;
    const std::string shown = anzeigepfad(folder);
    meldung(program_title(), MB_ICON_EXCLAMATION, key, {std::to_string(error.number), shown, reason});
    port.log_line(lauftext("InfFolderNotMade", {reason, einzeilig_maskiert(shown)}));
    grund.setzen(error.system_error != 0 ? Laufgrund{"RunFailedFolder", {shown}, error.system_error}
                                         : Laufgrund{"RunFailedFolder", {shown, error.description}, 0});
    return false;
}

void schreibfehler_protokollieren(RunPort& port, int system_error, const std::string& file) {
    port.log_line(lauftext("InfPictureNotWritten", {schreibgrund(system_error != 0 ? system_error : EIO),
                                                    einzeilig_maskiert(anzeigepfad(file))}));
}

bool schleifenordner_anlegen(Lauf& lauf, const std::string& path, const char* key, std::string& result) {
    if (basis_verloren(lauf) || !ausgabeordner_pruefen(lauf.auftrag.cloneverzeichnis, path)) return false;
    // Known as the run's own before it exists: a picture processed ahead on
    // a worker writes into it as soon as it sees it.
    lauf.aufzeichnung.ordner_einrichten(path);
    try {
        // Made below the output root, which the start made: an output root
        // gone with its base folder comes not back.
        result = MakeFullDir(path, nullptr, lauf.auftrag.cloneverzeichnis);
        lauf.aufzeichnung.zwischendateien_entfernen(result);
        lauf.aufzeichnung.ordner_einrichten(result);
        return true;
    } catch (const GalvoraError& e) {
        return ordnerfehler_melden(lauf, key, e.info(), path);
    }
}

std::string thumbnail_ordner(const std::string& root, const Verzeichnissatz& d) {
    return root + "/" + setting_text(kSetThumbDirname) + "/" + d.relativer_pfad;
}

std::string bildseitenordner(const std::string& root, const Verzeichnissatz& d, bool picture_pages) {
    const std::string& below = picture_pages ? d.relativer_pfad : d.gruppe;
    std::string folder = root + "/" + setting_text(kSetHtmlBase);
    if (!below.empty()) folder += "/" + below;
    return folder;
}

void Verzeichnisanzeige::betreten(const Verzeichnissatz& d) {
    port_.tree_node_select(d.baumknoten);
    port_.tree_node_image(d.baumknoten, "checked_gelb");
}

void Verzeichnisanzeige::zuruecksetzen(const Verzeichnissatz& d, int32_t m) {
    port_.path_progress_reset(port_.tree_node_text(d.baumknoten), m);
}

void Verzeichnisanzeige::starten() {
    shown_ = false;
    watch_.emplace();
}

void Verzeichnisanzeige::bild(int32_t j) {
    if (shown_) port_.path_progress_value(j);
}

void Verzeichnisanzeige::nach_bild(int32_t j, int32_t m) {
    if (shown_ || !watch_) return;
    const int64_t elapsed = watch_->Elapsed();
    if (elapsed > 100 && elapsed * m / j >= 1000) {
        port_.path_progress_visible(true);
        shown_ = true;
    }
}

void Verzeichnisanzeige::verlassen(const Verzeichnissatz& d) {
    port_.path_progress_visible(false);
    port_.tree_node_image(d.baumknoten, "checked_grün");
}

void verzeichnisvariablen_setzen(const Lauf& lauf, int32_t i, int32_t n) {
    const LaufAuftrag& job = lauf.auftrag;
    const Verzeichnissatz& d = job.verzeichnisse[static_cast<size_t>(i) - 1];
    const Skriptvariablen& v = lauf.variablen;
    verzeichnisort_setzen(v, d, i, n);
    variable_setzen(v.count_files, bilder_im_verzeichnis(d));
    variable_setzen_bytes(v.size_byte_path, d.bildbytes);
    variable_setzen_bytes(v.size_byte_path_original, d.bildbytes);
    variable_setzen(v.path_absolute, job.cloneverzeichnis + "/" + d.relativer_pfad);
    variable_setzen(v.path_absolute_original, job.basisverzeichnis + "/" + d.relativer_pfad);
}

void bildzaehler_setzen(const Lauf& lauf, int32_t i, int32_t n, int32_t j, int32_t nummer, const Zellenlage& zelle) {
    const std::vector<Verzeichnissatz>& dirs = lauf.auftrag.verzeichnisse;
    int32_t vorher = 0;
    if (j > 1) vorher = j - 1;
    else if (i > 1) vorher = bilder_im_verzeichnis(dirs[static_cast<size_t>(i) - 2]);
    const int32_t nachher = j < bilder_im_verzeichnis(dirs[static_cast<size_t>(i) - 1]) ? j + 1 : (i == n ? 0 : 1);
    const Skriptvariablen& v = lauf.variablen;
    variable_setzen(v.count_cur_all_files, nummer);
    variable_setzen(v.count_cur_file, j);
    variable_setzen(v.count_prev_file, vorher);
    variable_setzen(v.count_next_file, nachher);
    variable_setzen(v.count_cur_row, zelle.zeile);
    variable_setzen(v.count_cur_file_in_row, zelle.in_zeile);
    variable_setzen(v.count_cur_file_in_page, zelle.auf_seite);
}

bool bild_angehalten(const ErrorInfo& error) {
    if (error.number != imaging_error_number(ImagingFault::stopped)) return false;
    CancelRequested = true;
    return true;
}

bool bildfehler_fragen(Lauf& lauf, const ErrorInfo& error, const std::string& err_image) {
    if (basis_verloren(lauf)) return true;
    // A clone or thumbnail that the file system refused (a full disk, a file
    // in the way) fails the run like a page that could not be written. One
    // the encoder could not make, or whose name the file system does not
    // take, is this picture's failure alone.
    const bool refused = error.system_error != 0 && error.system_error != ENAMETOOLONG;
    if (refused) ++lauf.zustand.Schreibfehler;
    // Named in the log either way: the window's log box keeps the name
    // after the question is answered.
    bildfehler_melden(lauf.port, error, err_image);
    if (batchmodus) return false;
    // A folder that cannot be written or a full disk refuses every picture
    // after the first alike: the question comes once for the reason, and
    // the pictures after an OK are named in the log alone.
    if (refused && !lauf.schreibgruende_gefragt.insert(error.system_error).second) return false;
    std::string text = picture_error_text(error, err_image, true);
    if (refused) text += "\r\n\r\n" + lauftext("InfFurtherNotWritten", {});
    // The text is given as the argument, so a "%" in a file name stays as it is.
    const int answer = meldung_text(program_title(), MB_OKCANCEL_STYLE | MB_ICON_EXCLAMATION, "%1",
                                    {Meldungsargument::mit_zeilen(text)});
    return answer == ID_CANCEL;
}

void bildfehler_melden(RunPort& port, const ErrorInfo& error, const std::string& err_image) {
    // The port shows the line and puts it into the run's log.
    port.log_line(picture_error_text(error, err_image, false));
}

}  // namespace galvora
