/*
 * Implements the metadata part of BuiltinHost, mostly by forwarding each built-in unchanged to the
 * current-picture accessors or to the definition look-ups. Two methods reshape data:
 * bild_exif_wert turns a ZNExif record into the script's ExifEintrag with components the script's
 * numbers can hold, and exif_definition turns a definition entry into an ExifDefinition with its
 * name, display mode and value texts. Errors the accessors raise, such as 91 without a current
 * picture, are not caught here.
 */
#include "generation/metadata_builtin_host.h"

#include <limits>

#include "generation/metadata_accessors.h"
#include "image/metadata/metadata_definition.h"

namespace galvora {

namespace {

// Only integers are tested; doubles and strings always fit. E.g. 4294967295 lies above INT32_MAX
// and fails, while -5 fits.
bool fits_script_integer(const ExifValue& value) {
    const auto* n = std::get_if<std::int64_t>(&value);
    return !n || (*n >= std::numeric_limits<int32_t>::min() && *n <= std::numeric_limits<int32_t>::max());
}

// With as_double an integer becomes a double, so 3000000000 stays 3000000000.0 instead of
// wrapping; otherwise it is narrowed, which keeps its value because the caller has checked every
// component with fits_script_integer. Any other value is taken as the string alternative.
ExifKomponente komponente(const ExifValue& value, bool as_double) {
    if (const auto* n = std::get_if<std::int64_t>(&value)) {
        if (as_double) return static_cast<double>(*n);
        return static_cast<int32_t>(*n);
    }
    if (const auto* d = std::get_if<double>(&value)) return *d;
    return std::get<std::string>(value);
}

}  // namespace

bool MetadataBuiltinHost::bild_hat_exif() { return galvora::bild_hat_exif(); }
int32_t MetadataBuiltinHost::bild_exifkennung() { return galvora::bild_exifkennung(); }
int64_t MetadataBuiltinHost::bild_exif_anzahl(int32_t section) { return galvora::bild_exif_anzahl(section); }

bool MetadataBuiltinHost::bild_exif_wert(int32_t section, int32_t tag, ExifEintrag& eintrag) {
    ZNExif record;
    if (!galvora::bild_exif_wert(section, tag, record)) return false;
    // Script integers have 32 bits: an unsigned LONG of 2^31 or more makes the
    // whole entry a list of numbers, so that no value is cut to another.
    bool as_double = false;
    // A single component that does not fit switches the whole entry: {7, 3000000000} becomes {7.0,
    // 3000000000.0} with typ kExifTypDouble.
    for (const auto& value : record.inhalt) as_double = as_double || !fits_script_integer(value);
    eintrag.tag = record.tag;
    eintrag.typ = as_double ? kExifTypDouble : record.typ;
    eintrag.big_endian = record.big_endian;
    // The caller's entry may hold an earlier list, so it is cleared here; on the false return
    // above it stays untouched.
    eintrag.komponenten.clear();
    eintrag.komponenten.reserve(record.inhalt.size());
    for (const auto& value : record.inhalt) eintrag.komponenten.push_back(komponente(value, as_double));
    return true;
}

bool MetadataBuiltinHost::bild_exif_nummer(int32_t section, int64_t position, int64_t& tag) {
    return galvora::bild_exif_nummer(section, position, tag);
}

double MetadataBuiltinHost::bild_brennweitenfaktor(double brennweite) {
    return galvora::bild_brennweitenfaktor(brennweite);
}

// Reads only the definition tables, so it needs no current picture, as exif_definition below
// doesn't either.
int32_t MetadataBuiltinHost::exif_tag_suchen(int32_t makernote_code, int32_t section, const std::string& name) {
    return FindExifTag(makernote_code, section, name);
}

std::optional<ExifDefinition> MetadataBuiltinHost::exif_definition(int32_t makernote_code, int32_t section,
                                                                   int32_t tag, int32_t index) {
    const ExifTag* def = ExifNiceValue(makernote_code, section, tag, index);
    // No definition for that tag and component index gives nullopt, so the script sees none rather
    // than an empty one.
    if (!def) return std::nullopt;
    ExifDefinition out;
    out.name = def->bezeichnung;
    out.anzeige_modus = def->fmt;
    // Each value's label is stored under that value; a value that repeats keeps the last label,
    // since the assignment overwrites.
    for (const auto& [value, nice] : def->nice_texts()) out.nice_texte[value] = nice.bezeichnung;
    return out;
}

bool MetadataBuiltinHost::bild_iptc_wert(int32_t nummer, std::string& text) {
    return galvora::bild_iptc_wert(nummer, text);
}
bool MetadataBuiltinHost::bild_iptc_werte(int32_t nummer, std::vector<std::string>& werte) {
    return galvora::bild_iptc_werte(nummer, werte);
}
int64_t MetadataBuiltinHost::bild_iptc_anzahl() { return galvora::bild_iptc_anzahl(); }
bool MetadataBuiltinHost::bild_iptc_nummer(int64_t position, int64_t& nummer) {
    return galvora::bild_iptc_nummer(position, nummer);
}
// Like exif_tag_suchen, a look-up by name in the definitions, with no current picture involved.
int32_t MetadataBuiltinHost::iptc_tag_suchen(const std::string& name) { return FindIptcTagByName(name); }
bool MetadataBuiltinHost::iptc_tagname(int32_t nummer, std::string& name) { return galvora::iptc_tagname(nummer, name); }
int64_t MetadataBuiltinHost::bild_kommentar_anzahl() { return galvora::bild_kommentar_anzahl(); }
bool MetadataBuiltinHost::bild_kommentar_text(const std::string& schluessel, std::string& text) {
    return galvora::bild_kommentar_text(schluessel, text);
}
bool MetadataBuiltinHost::bild_kommentar_pos_text(int64_t position, std::string& text) {
    return galvora::bild_kommentar_pos_text(position, text);
}
bool MetadataBuiltinHost::bild_kommentar_schluessel(int64_t position, std::string& schluessel) {
    return galvora::bild_kommentar_schluessel(position, schluessel);
}

}  // namespace galvora
