/*
 * Collects the version texts of the image libraries and system components the program links, as
 * name and version rows. Each library is asked in its own way: a version call, a parsed banner, a
 * decoded packed number, or the build's header macros. Where only the header's version is known,
 * mit_datei adds the name of the shared file that holds one of the library's symbols, found with
 * dladdr. A failed query gives "NV" or falls back to the header's version. bibliotheksversionen
 * joins the image rows and then the system rows.
 */
#include "app/library_versions.h"

#include <dlfcn.h>
#include <gnu/libc-version.h>

#include <curl/curl.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <gif_lib.h>
#include <jconfig.h>
#include <jpeglib.h>
#include <lcms2.h>
#include <libraw/libraw.h>
#include <png.h>
#include <sql.h>
#include <sqlext.h>
#include <tiffio.h>

// pcre2.h needs the code unit width before it is included; 8 selects the 8-bit functions that
// pcre2_config maps to.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <libwmf/api.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace galvora {

namespace {

// The two levels expand a macro argument first, so GALVORA_STRINGIFY(LIBJPEG_TURBO_VERSION) quotes
// the macro's value rather than its name.
#define GALVORA_STRINGIFY2(x) #x
#define GALVORA_STRINGIFY(x) GALVORA_STRINGIFY2(x)

std::string drei_teile(long a, long b, long c) {
    return std::to_string(a) + "." + std::to_string(b) + "." + std::to_string(c);
}

// "4.5.0 (libfoo.so.6.0.0)": the build's version with the loaded file beside it.
std::string mit_datei(const std::string& version, const void* symbol) {
    // An empty name (no dladdr result, or the symbol lies in the program itself) leaves the bare
    // version.
    const std::string datei = geladene_bibliotheksdatei(symbol);
    return datei.empty() ? version : version + " (" + datei + ")";
}

// libjpeg-turbo has no call for its version, but every build carries the
// banner "libjpeg-turbo version 2.1.5 (build 20230203)" in its library file.
std::string jpeg_version() {
    // The address of jpeg_std_error locates the file that provides libjpeg.
    const void* symbol = reinterpret_cast<const void*>(&jpeg_std_error);
    Dl_info info{};
    if (dladdr(symbol, &info) != 0 && info.dli_fname != nullptr) {
        std::ifstream datei(info.dli_fname, std::ios::binary);
        // The whole library file is read into memory for the search; an unopenable file gives an
        // empty text and the fallback.
        const std::string inhalt((std::istreambuf_iterator<char>(datei)), std::istreambuf_iterator<char>());
        const std::string marke = "libjpeg-turbo version ";
        const size_t at = inhalt.find(marke);
        if (at != std::string::npos) {
            const size_t anfang = at + marke.size();
            // The version ends at the first character that is neither digit nor dot, so the banner
            // yields "2.1.5"; an empty match or one running to the end of the file falls back.
            const size_t ende = inhalt.find_first_not_of("0123456789.", anfang);
            if (ende != std::string::npos && ende > anfang) return inhalt.substr(anfang, ende - anfang);
        }
    }
    // The fallback: the header's version with the loaded file beside it.
    return mit_datei(GALVORA_STRINGIFY(LIBJPEG_TURBO_VERSION), symbol);
}

// "LIBTIFF, Version 4.5.0\nCopyright ..." gives "4.5.0".
std::string tiff_version() {
    const std::string text = TIFFGetVersion();
    const std::string marke = "Version ";
    const size_t at = text.find(marke);
    // Without "Version " the whole first line is shown.
    if (at == std::string::npos) return text.substr(0, text.find('\n'));
    const size_t anfang = at + marke.size();
    // With no space or newline after it, find_first_of gives npos and substr takes the rest of the
    // text.
    return text.substr(anfang, text.find_first_of(" \n", anfang) - anfang);
}

std::string freetype_version() {
    FT_Library bibliothek = nullptr;
    // A temporary library instance exists only for the question and is freed at once.
    if (FT_Init_FreeType(&bibliothek) != 0) return "NV";
    FT_Int a = 0, b = 0, c = 0;
    FT_Library_Version(bibliothek, &a, &b, &c);
    FT_Done_FreeType(bibliothek);
    return drei_teile(a, b, c);
}

std::string fontconfig_version() {
    const int v = FcGetVersion();
    // FcGetVersion packs major*10000 + minor*100 + revision: 21401 gives 2.14.1.
    return drei_teile(v / 10000, v / 100 % 100, v % 100);
}

std::string pcre2_version() {
    char text[64] = {};
    if (pcre2_config(PCRE2_CONFIG_VERSION, text) < 0) return "NV";
    std::string version = text;
    // The text is the version, a space and a date; cutting at the first space keeps the version,
    // and without a space the whole text stays.
    return version.substr(0, version.find(' '));
}

std::string unixodbc_version() {
    SQLHENV umgebung = SQL_NULL_HENV;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &umgebung))) return "NV";
    SQLCHAR text[64] = {};
    SQLINTEGER laenge = 0;
    // One byte less than the buffer keeps the last zero, so the text stays terminated even when
    // cut; the handle is freed before the result is checked, on both paths.
    const SQLRETURN r = SQLGetEnvAttr(umgebung, SQL_ATTR_UNIXODBC_VERSION, text, sizeof text - 1, &laenge);
    SQLFreeHandle(SQL_HANDLE_ENV, umgebung);
    if (!SQL_SUCCEEDED(r)) return "NV";
    return reinterpret_cast<const char*>(text);
}

// lcms2 gives its version as one number: 2140 is 2.14.
std::string lcms_version() {
    const int n = cmsGetEncodedCMMversion();
    // 2161 gives 2 from n/1000 and 16 from n/10%100; the last digit is dropped.
    return std::to_string(n / 1000) + "." + std::to_string(n / 10 % 100);
}

std::string curl_version_text() {
    const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
    if (info == nullptr || info->version == nullptr) return "NV";
    std::string version = info->version;
    // The TLS library curl reports is added in parentheses.
    if (info->ssl_version != nullptr) version += std::string(" (") + info->ssl_version + ")";
    return version;
}

}  // namespace

std::string geladene_bibliotheksdatei(const void* adresse) {
    Dl_info info{};
    if (dladdr(adresse, &info) == 0 || info.dli_fname == nullptr) return {};
    std::error_code ec;
    // canonical resolves symbolic links, so a link such as libfoo.so.6 shows as the file it points
    // to.
    const std::filesystem::path echt = std::filesystem::canonical(info.dli_fname, ec);
    if (ec) return {};
    // The program itself is no shared library: a statically linked piece has no file of its own.
    const std::filesystem::path programm = std::filesystem::canonical("/proc/self/exe", ec);
    // When /proc/self/exe cannot be resolved, the comparison is skipped and the library's file
    // name is still returned.
    if (!ec && echt == programm) return {};
    return echt.filename().string();
}

std::vector<Bibliotheksversion> bildbibliotheken() {
    return {
        {"libjpeg-turbo", jpeg_version()},
        {"libpng", png_get_libpng_ver(nullptr)},
        {"libtiff", tiff_version()},
        // giflib and libwmf have no call for their version.
        {"giflib", mit_datei(drei_teile(GIFLIB_MAJOR, GIFLIB_MINOR, GIFLIB_RELEASE),
                             reinterpret_cast<const void*>(&DGifOpenFileName))},
        {"LibRaw", libraw_version()},
        {"libwmf", mit_datei(GALVORA_LIBWMF_VERSION, reinterpret_cast<const void*>(&wmf_api_create))},
        {"Little CMS", lcms_version()},
    };
}

std::vector<Bibliotheksversion> systemkomponenten() {
    return {
        {"GNU C Library", gnu_get_libc_version()},
        {"FreeType", freetype_version()},
        {"fontconfig", fontconfig_version()},
        {"PCRE2", pcre2_version()},
        {"unixODBC", unixodbc_version()},
        {"libcurl", curl_version_text()},
    };
}

std::vector<Bibliotheksversion> bibliotheksversionen() {
    std::vector<Bibliotheksversion> alle = bildbibliotheken();
    // The image rows come first, then the system rows, each moved over.
    for (auto& zeile : systemkomponenten()) alle.push_back(std::move(zeile));
    return alle;
}

}  // namespace galvora
