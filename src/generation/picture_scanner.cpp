#include "generation/picture_scanner.h"

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <system_error>

#include "foundation/language.h"
#include "foundation/messages.h"
#include "foundation/ole_date.h"
#include "foundation/stop_check.h"
#include "foundation/string_helpers.h"
#include "generation/file_pattern.h"
#include "generation/metadata_accessors.h"
#include "generation/picture_factory.h"
#include "generation/run_picture.h"
#include "generation/run_port.h"
#include "generation/script_glue.h"
#include "generation/script_variables.h"
#include "generation/settings_access.h"
#include "image/image_file_record.h"
#include "image/picture_type.h"
#include "profile/settings_table.h"
#include "script/engine.h"
#include "script/operators.h"

namespace galvora {

namespace fs = std::filesystem;

namespace {

// A matching file of the folder: its name and type, and (for listing) its
// date and size.
struct Candidate {
    std::string name;
    int32_t type_code = 0;
    double date = 0;
    uintmax_t size = 0;
};

// Walks the folder in the order the file system gives, calling visit for
// every file whose name matches a pattern (the first matching pattern gives
// the type). Folders and hidden files are skipped; a folder that cannot be
// read visits nothing.
template <class Visit>
void passende_dateien(const std::string& folder, const std::vector<ExtensionEntry>& patterns, bool melden,
                      Visit visit) {
    std::vector<std::u32string> forms;
    forms.reserve(patterns.size());
    for (const ExtensionEntry& e : patterns) forms.push_back(muster_form(e.mask));
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code type_ec;
        if (it->is_directory(type_ec)) continue;
        Candidate c;
        c.name = it->path().filename().string();
        if (versteckter_name(c.name)) continue;
        if (it->is_symlink(type_ec) && !baumeintrag_nehmen(it->path().string(), melden)) continue;
        const std::u32string name = muster_form(c.name);
        size_t hit = 0;
        while (hit < forms.size() && !muster_passt_in_form(name, forms[hit])) ++hit;
        if (hit == forms.size()) continue;
        c.type_code = patterns[hit].type_code;
        std::error_code info_ec;
        const auto when = it->last_write_time(info_ec);
        if (!info_ec) {
            // To the second, as the directory listing reports it.
            const auto system = std::chrono::file_clock::to_sys(when);
            c.date = ole_from_time_t(std::chrono::system_clock::to_time_t(
                std::chrono::time_point_cast<std::chrono::system_clock::duration>(system)));
        }
        c.size = it->file_size(info_ec);
        if (info_ec) c.size = 0;
        visit(c);
    }
}

std::shared_ptr<ZNImageFile> record_for(const Candidate& c) {
    auto r = std::make_shared<ZNImageFile>();
    const size_t dot = c.name.rfind('.');
    r->ODateiname = dot == std::string::npos ? c.name : c.name.substr(0, dot);
    r->ODateiart = dot == std::string::npos ? std::string() : c.name.substr(dot + 1);
    r->OBildtyp = c.type_code;
    r->ODatum = c.date;
    return r;
}

// The oracle's answer slot, set to @FALSE before each candidate.
ZNSWertRef antwort_vorbereiten() {
    ZNS* engine = zns();
    if (engine == nullptr) return nullptr;
    ZNSWertRef answer = engine->gvar_oba.alloc("_return_value", false);
    if (engine->sym_falsch) engine->sym_falsch->copy(*answer);
    return answer;
}

bool orakel_sagt_ja(const std::string& folder, const std::shared_ptr<ZNImageFile>& r) {
    ZNSWertRef answer = antwort_vorbereiten();
    if (!answer) return false;
    r->CDateiname = r->ODateiname;
    r->CDateiart = r->ODateiart;
    r->CBildtyp = r->OBildtyp;
    bild_orakel(folder, r);
    // The hook may have replaced the variable; read it again by name.
    ZNS* engine = zns();
    if (engine == nullptr || !engine->sym_wahr) return false;
    ZNSWertRef now = engine->gvar_oba.inq("_return_value");
    return now && gleich_ohne_gross_klein(ausgabe_text(*now), ausgabe_text(*engine->sym_wahr));
}

// The oracle's answer for a picture of the scan. Once a stop is asked for
// (the stop button, an interrupt) no run follows: the pictures left are not
// shown to the oracle, whose every call would be cut short at once.
bool orakel_nimmt(const std::string& folder, const std::shared_ptr<ZNImageFile>& r) {
    return !stop_asked() && orakel_sagt_ja(folder, r);
}

}  // namespace

// A picture's type code is the index of its type's switch.
static_assert(type_switch(picture_type::bmp) == kSetBmp && type_switch(picture_type::jpeg) == kSetJpg &&
              type_switch(picture_type::tiff) == kSetTif);

namespace {

// The patterns of the picture types whose switch is on (or off).
std::vector<ExtensionEntry> muster_der_arten(bool switched_on) {
    std::vector<ExtensionEntry> list;
    const std::vector<std::string> terms = split_trimmed_list(setting_text(kSetFilter));
    for (int32_t code = kSetTypeSwitchFirst; code <= kSetTypeSwitchLast; ++code) {
        const Setting type = type_switch(code);
        if (setting_is_one(type) != switched_on) continue;
        const std::vector<std::string> extensions = split_trimmed_list(setting_text(type_extensions(type)));
        for (const std::string& term : terms) {
            for (const std::string& extension : extensions) {
                list.push_back({term + "." + extension, code});
            }
        }
    }
    return list;
}

}  // namespace

std::vector<ExtensionEntry> musterliste_bilden() { return muster_der_arten(true); }

namespace {

// Kinds of pictures the program does not read, by their usual extensions;
// no switch takes them. (JPEG 2000 has a switch, which takes its files to
// name each as unreadable.)
struct UngeleseneArt {
    const char* art;
    std::vector<const char*> endungen;
};
const UngeleseneArt kUngelesen[] = {{"HEIC", {"HEIC", "HEIF"}}, {"WEBP", {"WEBP"}}};
// Their codes follow the type codes, in the order above.
constexpr int32_t kUngelesenErster = kSetTypeSwitchLast + 1;

}  // namespace

std::vector<AusgelasseneArt> ausgelassene_bildarten(const std::vector<std::string>& folders) {
    std::vector<ExtensionEntry> patterns = muster_der_arten(false);
    const std::vector<std::string> terms = split_trimmed_list(setting_text(kSetFilter));
    for (size_t i = 0; i < std::size(kUngelesen); ++i)
        for (const std::string& term : terms)
            for (const char* extension : kUngelesen[i].endungen)
                patterns.push_back({term + "." + extension, kUngelesenErster + static_cast<int32_t>(i)});
    std::map<int32_t, std::string> first;
    for (const std::string& folder : folders)
        passende_dateien(folder, patterns, false,
                         [&](const Candidate& c) { first.emplace(c.type_code, folder + "/" + c.name); });
    std::vector<AusgelasseneArt> kinds;
    for (auto& [code, file] : first) {
        if (code >= kUngelesenErster) {
            const char* kind = kUngelesen[static_cast<size_t>(code - kUngelesenErster)].art;
            kinds.push_back({kind, kind, std::move(file), 0});
        } else {
            // JPEG 2000 is not read, whatever its switch says.
            std::string kind = bildart_name(code, file);
            kinds.push_back({std::move(kind), bildart_schalter(code), std::move(file),
                             code == picture_type::jpeg2000 ? 0 : code});
        }
    }
    return kinds;
}

std::string bildart_schalter(int32_t type_code) {
    return Profileinstellungen()[static_cast<size_t>(type_switch(type_code))].key;
}

std::string bildart_name(int32_t type_code, const std::string& file) {
    if (type_code == picture_type::metafile) {
        const size_t dot = file.rfind('.');
        const std::string ending = dot == std::string::npos ? std::string() : utf8_to_upper(file.substr(dot + 1));
        if (ending == "WMF" || ending == "EMF") return ending;
    }
    return bildart_schalter(type_code);
}

bool original_ungezeigt(int32_t type_code) {
    return !setting_is_one(kSetGenerateClones) && setting_is_one(kSetGenerateHtml) && !browser_shows(type_code);
}

bool original_gedreht_gezeigt(const ZNImageFile& record) {
    return !setting_is_one(kSetGenerateClones) && setting_is_one(kSetGenerateHtml) && record.OAusrichtung > 1 &&
           record.OAusrichtung <= 8 && !record.OKopieZeigtAusrichtung;
}

std::string klonschalter() {
    const Profiltabelle& table = Profileinstellungen();
    std::string switches = "/" + table[static_cast<size_t>(kSetGenerateClones)].key + "=1";
    if (setting_text(kSetClonePath).empty()) switches += " /" + table[static_cast<size_t>(kSetClonePath)].key + "=clones";
    return switches;
}

bool baumeintrag_nehmen(const std::string& path, bool melden) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
    if (lesetor_erlaubt(path, Lesezweck::bild)) return true;
    if (melden) link_nicht_genommen_melden(path);
    return false;
}

void link_nicht_genommen_melden(const std::string& path) {
    run_port().log_line(platzhalter_ersetzen(inq("Erzeugung", "InfLinkOutOfBase"), {path}));
}

void bild_orakel(const std::string& folder, const std::shared_ptr<ZNImageFile>& record) {
    const std::shared_ptr<RunPicture> picture = neues_bildobjekt();
    picture->OriginalPfad(folder);
    picture->ImageFile(record);
    ErrorInfo error;
    picture->DoIt(error);  // a picture that cannot be read still meets the oracle
    bildvariablen_setzen(skriptvariablen(), *record);
    CurrentPictureScope current(picture->metadata());
    skriptfunktion_ausfuehren(0, "_oracle");
}

void bilddateien_einlesen(const std::string& folder, const std::vector<ExtensionEntry>& patterns, bool oracle,
                          int32_t& count, std::vector<std::shared_ptr<ZNImageFile>>& list, int64_t& bytes) {
    count = 0;
    bytes = 0;
    list.clear();
    passende_dateien(folder, patterns, true, [&](const Candidate& c) {
        // The size field holds 32 bits; a larger file is no picture the run can take.
        if (c.size > static_cast<uintmax_t>(std::numeric_limits<int32_t>::max())) return;
        if (count == std::numeric_limits<int32_t>::max()) return;
        auto r = record_for(c);
        r->OBytes = static_cast<int32_t>(c.size);
        if (oracle && !orakel_nimmt(folder, r)) return;
        if (count % 500 == 0) list.resize(static_cast<size_t>(count) + 500);
        list[static_cast<size_t>(count)] = std::move(r);
        ++count;
        bytes += static_cast<int64_t>(c.size);
    });
    list.resize(static_cast<size_t>(count));
    list.shrink_to_fit();
}

int32_t bilddateien_zaehlen(const std::string& folder, const std::vector<ExtensionEntry>& patterns, bool oracle) {
    int32_t count = 0;
    passende_dateien(folder, patterns, false, [&](const Candidate& c) {
        if (c.size > static_cast<uintmax_t>(std::numeric_limits<int32_t>::max())) return;
        if (count == std::numeric_limits<int32_t>::max()) return;
        if (oracle && !orakel_nimmt(folder, record_for(c))) return;
        ++count;
    });
    return count;
}

}  // namespace galvora
