/*
 * Keeps the one set of variable references, creates the predefined globals in the engine and
 * writes values into them with setters that keep each variable's type. The globals come from the
 * GALVORA_RUN_VARIABLES list plus six fixed ones. The group setters fill the per-picture and
 * per-directory variables from a file record or a directory record. Without an engine, creation
 * does nothing and the references stay unset, so every setter returns at once.
 */
#include "generation/script_variables.h"

#include <limits>

#include "foundation/directory_record.h"
#include "foundation/language.h"
#include "foundation/ole_date.h"
#include "generation/settings_access.h"
#include "image/image_file_record.h"
#include "profile/number_text.h"
#include "script/date_text.h"
#include "script/engine.h"

namespace galvora {

namespace {

Skriptvariablen& engine_variables() {
    // A function-local static is made on the first call and lives until the program ends.
    // skriptvariablen hands out only a const view of it.
    static Skriptvariablen variables;
    return variables;
}

}  // namespace

const Skriptvariablen& skriptvariablen() { return engine_variables(); }

void skriptvariable_anlegen(ZNSWertRef& slot, std::string_view name, int32_t typ,
                            const std::optional<ZNSWert>& initial) {
    ZNS* engine = zns();
    if (engine == nullptr) return;
    // The engine's reference replaces whatever the slot held before.
    slot = engine->gvar_oba.alloc(name, true);
    slot->typ = typ;
    if (initial) {
        slot->wert = *initial;
        return;
    }
    // Type codes other than integer, double and string keep whatever value the global already had.
    switch (typ) {
        case TYP_INTEGER: slot->wert = int32_t{0}; break;
        case TYP_DOUBLE: slot->wert = 0.0; break;
        case TYP_STRING: slot->wert = std::string(); break;
        default: break;
    }
}

std::string datum_text(double date) { return ole_datum_formatieren(date, format_datum); }
std::string zeit_text(double date) { return ole_datum_formatieren(date, format_zeit); }

void skriptvariablen_anlegen() {
    if (zns() == nullptr) return;
    Skriptvariablen& v = engine_variables();
#define GALVORA_RUN_VARIABLE_CREATE(name, typ) skriptvariable_anlegen(v.name, #name, typ);
    GALVORA_RUN_VARIABLES(GALVORA_RUN_VARIABLE_CREATE)
#undef GALVORA_RUN_VARIABLE_CREATE
    const double now = ole_now();
    // One throwaway slot serves all six fixed variables; the engine keeps their values itself.
    ZNSWertRef fixed;
    skriptvariable_anlegen(fixed, "cur_date", TYP_STRING, ZNSWert(datum_text(now)));
    skriptvariable_anlegen(fixed, "cur_time", TYP_STRING, ZNSWert(zeit_text(now)));
    skriptvariable_anlegen(fixed, "html", TYP_STRING, ZNSWert(setting_text(kSetHtmlExtension)));
    skriptvariable_anlegen(fixed, "html_path", TYP_STRING, ZNSWert(setting_text(kSetHtmlBase)));
    skriptvariable_anlegen(fixed, "thumb_path", TYP_STRING, ZNSWert(setting_text(kSetThumbDirname)));
    // 1 while "Keep Exif/IPTC information and comments" is on, else 0: a
    // profile's pages publish what the photo tells of where it was taken
    // only then. Also made before a profile is there (a value that is no
    // number stops the run where the run reads the switch).
    double kept = 0;
    // A failed parse resets kept to 0. Only exactly 1 yields 1, so "2" or "0.5" give 0.
    if (!text_to_number(setting_text(kSetCloneMetadata), kept)) kept = 0;
    skriptvariable_anlegen(fixed, "clone_metadata", TYP_INTEGER, ZNSWert(int32_t{kept == 1.0 ? 1 : 0}));
}

void variable_setzen(const ZNSWertRef& variable, std::string_view text) {
    if (!variable) return;
    // The run's own names and paths go in also when a script used up the memory.
    WertspeicherReserve reserve;
    if (variable->typ == TYP_STRING) {
        variable->wert = std::string(text);
    } else {
        variable->set_string(std::string(text));
    }
}

void variable_setzen(const ZNSWertRef& variable, int32_t number) {
    if (!variable) return;
    // A double variable gets the number as a double, so its type stays double; any other type goes
    // through set_integer.
    if (variable->typ == TYP_DOUBLE) {
        variable->wert = static_cast<double>(number);
    } else {
        variable->set_integer(number);
    }
}

void variable_setzen(const ZNSWertRef& variable, double number) {
    if (!variable) return;
    variable->set_double(number);
}

void variable_setzen_bytes(const ZNSWertRef& variable, int64_t bytes) {
    if (!variable) return;
    // Values inside the int32 range stay integers. For example, 3221225472 bytes (3 GB) is above
    // 2147483647 and is stored as the double 3221225472.0.
    if (bytes >= std::numeric_limits<int32_t>::min() && bytes <= std::numeric_limits<int32_t>::max()) {
        variable->set_integer(static_cast<int32_t>(bytes));
    } else {
        variable->set_double(static_cast<double>(bytes));
    }
}

void bildvariablen_setzen(const Skriptvariablen& v, const ZNImageFile& r) {
    variable_setzen(v.file, r.CDateiname);
    variable_setzen(v.ext, r.CDateiart);
    variable_setzen(v.file_original, r.ODateiname);
    variable_setzen(v.ext_original, r.ODateiart);
    // A date of zero or less counts as no date: date and time become empty rather than a formatted
    // zero date.
    if (r.CDatum <= 0) {
        variable_setzen(v.date, "");
        variable_setzen(v.time, "");
    } else {
        variable_setzen(v.date, datum_text(r.CDatum));
        variable_setzen(v.time, zeit_text(r.CDatum));
    }
    variable_setzen(v.size_byte_original, r.OBytes);
    variable_setzen(v.size_byte, r.CBytes);
    // For example, 1536 bytes gives size_kbyte 1.5 and size_mbyte about 0.00146.
    variable_setzen(v.size_kbyte, static_cast<double>(r.CBytes) / 1024.0);
    variable_setzen(v.size_mbyte, static_cast<double>(r.CBytes) / 1024.0 / 1024.0);
    // Width 800 and height 600 give the text "800 x 600".
    variable_setzen(v.dim, std::to_string(r.CDimX) + " x " + std::to_string(r.CDimY));
    variable_setzen(v.dimx, r.CDimX);
    variable_setzen(v.dimy, r.CDimY);
    variable_setzen(v.dimx_original, r.ODimX);
    variable_setzen(v.dimy_original, r.ODimY);
    variable_setzen(v.thumb_dimx, r.TDimX);
    variable_setzen(v.thumb_dimy, r.TDimY);
    variable_setzen(v.clone_quality, r.CQualität);
}

void verzeichnisort_setzen(const Skriptvariablen& v, const Verzeichnissatz& d, int32_t i, int32_t n) {
    variable_setzen(v.full_path, d.relativer_pfad);
    variable_setzen(v.path, d.name);
    variable_setzen(v.count_cur_path, i);
    variable_setzen(v.count_prev_path, i - 1);
    // The last directory (i == n) has count_next_path 0, and for i = 1 count_prev_path is 0. With
    // n = 3 and i = 2, prev is 1 and next is 3.
    variable_setzen(v.count_next_path, i < n ? i + 1 : 0);
}

void pfadvariablen_loeschen(const Skriptvariablen& v) {
    variable_setzen(v.full_path, "");
    variable_setzen(v.path, "");
    // The counters go through the int32 overload, and the two byte totals through
    // variable_setzen_bytes, so each keeps the path its type needs.
    for (const ZNSWertRef* counter :
         {&v.count_cur_path, &v.count_prev_path, &v.count_next_path, &v.count_pages, &v.count_files,
          &v.count_page_files, &v.count_cur_page, &v.count_prev_page, &v.count_next_page}) {
        variable_setzen(*counter, int32_t{0});
    }
    variable_setzen_bytes(v.size_byte_path, 0);
    variable_setzen_bytes(v.size_byte_path_original, 0);
}

}  // namespace galvora
