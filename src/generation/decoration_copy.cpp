#include "generation/decoration_copy.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "foundation/bounded_read.h"
#include "foundation/dialog_helpers.h"
#include "foundation/file_helpers.h"
#include "foundation/language.h"
#include "foundation/messages.h"
#include "foundation/output_file.h"
#include "foundation/path_helpers.h"
#include "foundation/read_gate.h"
#include "foundation/stop_check.h"
#include "generation/loop_steps.h"
#include "generation/output_paths.h"
#include "generation/output_record.h"
#include "generation/settings_access.h"
#include "profile/decoration_pool.h"

namespace galvora {

namespace fs = std::filesystem;

namespace {

bool copy_failed(const std::error_code& ec, const std::string& target) {
    meldung(program_title(), MB_ICON_EXCLAMATION, "ErrDecoCopy",
            {std::to_string(error_number_from_system(ec)), anzeigepfad(target), schreibgrund(ec.value())});
    return false;
}

// A decoration set holds what pages link to: pictures, style sheets,
// scripts, fonts and pages. Anything else in the folder (a key, a password
// file, a shell's start file) is no decoration and is never published.
bool ist_dekodatei(const std::string& name) {
    static const char* const endungen[] = {"gif", "jpg", "jpeg", "png", "bmp", "svg", "webp", "ico", "avif",
                                           "css", "js", "woff", "woff2", "ttf", "otf", "eot", "htm", "html"};
    if (name.empty() || name.front() == '.') return false;
    const size_t punkt = name.rfind('.');
    if (punkt == std::string::npos) return false;
    std::string endung = name.substr(punkt + 1);
    for (char& c : endung) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* e : endungen)
        if (endung == e) return true;
    return false;
}

// Copies through a temporary file in the target folder, so an existing file
// is replaced only by a complete copy, and a file that already holds the
// same bytes stays as it is, with its time. The copy is readable by everyone
// at most as far as the source was, and never executable or writable by
// others.
bool copy_whole(const fs::path& source, const fs::path& target, std::error_code& ec) {
    FILE* in = lesetor_oeffnen(source, Lesezweck::dekoration, ec);
    if (in == nullptr) return false;
    struct stat st {};
    const mode_t mode = copy_permissions(::fstat(fileno(in), &st) == 0 ? st.st_mode : 0600);
    OutputFile out(target.string(), false);
    bool ok = out.is_open() && ::fchmod(fileno(out.file()), mode) == 0;
    char buffer[65536];
    while (ok) {
        if (stop_requested()) {
            ok = false;
            errno = EINTR;
            break;
        }
        const size_t n = std::fread(buffer, 1, sizeof buffer, in);
        if (n == 0) break;
        ok = std::fwrite(buffer, 1, n, out.file()) == n;
    }
    int err = ok ? 0 : errno;
    if (std::ferror(in)) {
        ok = false;
        err = EIO;
    }
    std::fclose(in);
    bool replaced = false;
    if (ok && !out.commit_if_changed(replaced)) {
        ok = false;
        err = out.error();
    }
    if (!ok) ec = std::error_code(err != 0 ? err : out.error() != 0 ? out.error() : EIO, std::generic_category());
    return ok;
}

std::string deko_ziel(const std::string& output_root) { return output_root + "/" + setting_text(kSetDecoPath); }

// The checks that can refuse the copy: a decoration folder below the output
// root and reached without a link, and a set of a decoration pool, whose
// folder `folder` gets as it resolves. A profile may come from a stranger:
// the set it names is taken only from a decoration pool, the program's own
// or the user's, never from another folder of the user's (an absolute path,
// a path that climbs with "..", a link leading out of the pool); the message
// names the folder and says where sets are taken from. False after the
// message.
bool deko_pruefen(const std::string& output_root, fs::path& folder) {
    const std::string target = deko_ziel(output_root);
    if (!unterordner_gueltig(output_root, setting_text(kSetDecoPath))) {
        meldung(program_title(), MB_ICON_EXCLAMATION, "ErrDecoMkDir",
                {std::to_string(error_number_from_system(std::make_error_code(std::errc::no_such_file_or_directory))),
                 target, inq("Msg", "ReasonNoSubfolder")});
        return false;
    }
    if (!ausgabeordner_pruefen(output_root, target)) return false;
    const std::string source = dekopool_pfad(setting_text(kSetDecoSource));
    if (!dekoquelle_im_pool(source, folder)) {
        std::error_code ec;
        if (!fs::is_directory(source, ec)) {
            meldung(program_title(), MB_ICON_INFORMATION, "ErrDecoSourceNotExist", {source});
        } else {
            meldung(program_title(), MB_ICON_EXCLAMATION, "ErrDecoSourceOutside",
                    {source, dekopool_pfad(""), eigener_dekopool()});
        }
        return false;
    }
    return true;
}

}  // namespace

bool deko_zulassen(const std::string& output_root) {
    fs::path folder;
    return deko_pruefen(output_root, folder);
}

bool deko_kopieren(const std::string& output_root, Ausgabeaufzeichnung& record, RunPort& port, Laufgrund& grund) {
    const std::string target = deko_ziel(output_root);
    fs::path folder;
    if (!deko_pruefen(output_root, folder)) return false;

    std::error_code ec;
    if (fs::is_directory(target, ec)) {
        record.zwischendateien_entfernen(target);
    } else {
        ec.clear();
        // Set up before it is made and after: the record knows it as the run's own.
        record.ordner_einrichten(target);
        fs::create_directory(target, ec);
    }
    if (ec)
        return ordnerfehler_melden(port, grund, "ErrDecoMkDir",
                                   ErrorInfo{error_number_from_system(ec), "", ec.message(), ec.value()}, target);
    record.ordner_einrichten(target);

    // The names first, so a failing listing copies nothing.
    std::vector<std::string> names;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // Links are not followed, hidden files and folders stay behind, and
        // special files (devices, FIFOs, sockets) are never opened.
        std::error_code type_ec;
        if (!it->is_regular_file(type_ec) || it->is_symlink(type_ec)) continue;
        std::string name = it->path().filename().string();
        if (!ist_dekodatei(name)) continue;
        names.push_back(std::move(name));
    }
    if (ec) return copy_failed(ec, target + "/");

    const bool always = setting_is_one(kSetDecoCopyEver);
    for (const std::string& name : names) {
        const fs::path to = fs::path(target) / name;
        if (!always && fs::exists(to, ec)) continue;
        ec.clear();
        if (!copy_whole(folder / name, to, ec)) {
            schreibfehler_protokollieren(port, ec.value(), to.string());
            return copy_failed(ec, to.string());
        }
    }
    return true;
}

}  // namespace galvora
