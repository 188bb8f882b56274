/*
 * Resolves font requests to open FreeType faces and keeps them for the process. find_font takes
 * the single FontLibrary's lock and looks up the request as (family, weight, italic). On a miss it
 * calls load, which asks fontconfig for the best scalable file and falls back to sans-serif;
 * open_face then opens that file, sharing one FT_Face per file and index. load then derives the
 * synthetic bold and italic flags and the cell from the font's metrics. A failed lookup is cached
 * as null as well, so a missing font is searched for only once.
 */
#include "effects/font_face.h"

#include <fontconfig/fontconfig.h>

#include <map>
#include <mutex>
#include <tuple>

#include FT_TRUETYPE_TABLES_H

namespace galvora {

namespace {

// All state is guarded by lock, which only find_font takes; load, match_file and open_face run
// only beneath it.
struct FontLibrary {
    FT_Library freetype = nullptr;
    FcConfig* config = nullptr;
    // Keyed by the request as given, so two names that resolve to the same file get separate
    // entries sharing one FT_Face through open_files.
    std::map<std::tuple<std::string, int, bool>, std::shared_ptr<const FontFace>> faces;
    std::map<std::pair<std::string, int>, FT_Face> open_files;
    std::mutex lock;

    FontLibrary() {
        // When FreeType cannot start, freetype stays null and open_face opens nothing, so every
        // request yields null.
        if (FT_Init_FreeType(&freetype) != 0) freetype = nullptr;
        config = FcInitLoadConfigAndFonts();
    }
    // The faces and the library live as long as the process; text may be
    // drawn while static objects are torn down.
    ~FontLibrary() = default;
};

FontLibrary& library() {
    // Allocated and never deleted, so faces outlive static destruction; the function-local static
    // makes first use thread-safe.
    static FontLibrary* lib = new FontLibrary();
    return *lib;
}

int fontconfig_weight(int windows_weight) {
    // Zero and negatives mean normal (400), and values above 1000 are capped; for example, 700
    // maps to fontconfig's bold weight.
    if (windows_weight <= 0) windows_weight = 400;
    if (windows_weight > 1000) windows_weight = 1000;
    return FcWeightFromOpenType(windows_weight);
}

// fontconfig's best file for the request, or empty.
bool match_file(FontLibrary& lib, const std::string& family, int weight, bool italic, std::string& file, int& index,
                std::string& matched_family) {
    if (!lib.config) return false;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return false;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, fontconfig_weight(weight));
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // FcFontMatch returns the closest font rather than one meeting every property, so scalability
    // is checked again on the match below.
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Configuration and default substitution must come before matching; they add the aliases that
    // turn an uninstalled family into its substitute.
    FcConfigSubstitute(lib.config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(lib.config, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return false;
    FcChar8* path = nullptr;
    FcBool scalable = FcFalse;
    bool ok = FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path != nullptr &&
              (FcPatternGetBool(match, FC_SCALABLE, 0, &scalable) != FcResultMatch || scalable);
    if (ok) {
        file = reinterpret_cast<const char*>(path);
        // Without an index property the file's first face is used.
        if (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
        FcChar8* name = nullptr;
        matched_family = FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch && name != nullptr
                             ? reinterpret_cast<const char*>(name)
                             : "";
    }
    // path and name point into match, so they are copied into the strings before it is destroyed.
    FcPatternDestroy(match);
    return ok;
}

FT_Face open_face(FontLibrary& lib, const std::string& file, int index) {
    const auto key = std::make_pair(file, index);
    // A file and index already opened are reused; faces are never closed.
    if (auto it = lib.open_files.find(key); it != lib.open_files.end()) return it->second;
    FT_Face face = nullptr;
    if (!lib.freetype || FT_New_Face(lib.freetype, file.c_str(), index, &face) != 0) return nullptr;
    // A file that opens but holds no outlines is closed and not cached, so a later request tries
    // it again.
    if (!FT_IS_SCALABLE(face)) {
        FT_Done_Face(face);
        return nullptr;
    }
    lib.open_files.emplace(key, face);
    return face;
}

std::shared_ptr<const FontFace> load(FontLibrary& lib, const std::string& family, int weight, bool italic) {
    std::string file;
    std::string matched_family;
    int index = 0;
    FT_Face face = nullptr;
    // The family asked for (or fontconfig's substitute), else any sans serif.
    for (const std::string& name : {family, std::string("sans-serif")}) {
        if (match_file(lib, name, weight, italic, file, index, matched_family) &&
            (face = open_face(lib, file, index)) != nullptr)
            break;
    }
    if (!face) return nullptr;
    auto f = std::make_shared<FontFace>();
    f->face = face;
    f->file = file;
    f->family = matched_family;
    // Weights of 600 and up count as bold; for example, weight 700 on a family with only a regular
    // face sets synthetic_bold.
    f->synthetic_bold = weight >= 600 && !(face->style_flags & FT_STYLE_FLAG_BOLD);
    f->synthetic_italic = italic && !(face->style_flags & FT_STYLE_FLAG_ITALIC);
    // The cell: the OS/2 table's ascent and descent for the whole font.
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // The Windows ascent and descent are used when they give a positive height; otherwise the
    // face's ascender and descender (descender is negative, hence negated), and last the bounding
    // box.
    if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        f->cell_ascent = os2->usWinAscent;
        f->cell_descent = os2->usWinDescent;
    } else if (face->ascender - face->descender > 0) {
        f->cell_ascent = face->ascender;
        f->cell_descent = -face->descender;
    } else {
        f->cell_ascent = face->bbox.yMax;
        f->cell_descent = -face->bbox.yMin;
    }
    // A face with no positive cell height cannot be sized; null is returned and find_font caches
    // it, while the FT_Face stays in open_files.
    if (f->cell_ascent + f->cell_descent <= 0) return nullptr;
    return f;
}

}  // namespace

std::shared_ptr<const FontFace> find_font(const std::string& family, int weight, bool italic) {
    FontLibrary& lib = library();
    std::lock_guard<std::mutex> guard(lib.lock);
    const auto key = std::make_tuple(family, weight, italic);
    // A cached entry, null included, is returned without asking fontconfig again.
    if (auto it = lib.faces.find(key); it != lib.faces.end()) return it->second;
    auto face = load(lib, family, weight, italic);
    lib.faces.emplace(key, face);
    return face;
}

std::string drawn_family(const std::string& family) {
    // Probes at normal weight, upright; the result is cached like any other find_font request.
    const auto font = find_font(family, 400, false);
    return font != nullptr ? font->family : std::string();
}

}  // namespace galvora
