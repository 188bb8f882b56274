/*
 * Holds the path tests that keep a run's output inside its output root, the shortening of
 * over-long page names, and the relative link prefixes of the pages. Ausgabeordner sorts folders
 * under the base folder into output and picture folders, and haelt_bildordner and haelt_originale
 * use it to tell whether emptying a folder would take originals with it. ausgabebereiche lists the
 * run's output folders from the settings and the job, and ausgabeordner_sichtbar_pruefen checks
 * that list against hidden folders. ausgabeordner_pruefen and ausgabewurzel_pruefen walk a path
 * name by name with unterhalb and link_auf_dem_weg, refusing any symbolic link on the way with a
 * message.
 */
#include "generation/output_paths.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>

#include "foundation/messages.h"
#include "generation/picture_scanner.h"
#include "generation/run_state.h"
#include "generation/settings_access.h"
#include "platform/user_folders.h"

namespace galvora {

namespace fs = std::filesystem;

// The root is not used; only the name is judged after lexical normalisation: "a/../.." becomes
// ".." and "a/.." becomes ".", so both are refused, while "a/../b" becomes "b" and passes.
bool unterordner_gueltig(const std::string& root, const std::string& name) {
    (void)root;
    if (name.empty()) return false;
    const fs::path rel = fs::path(name).lexically_normal();
    if (rel.is_absolute() || rel.has_root_path()) return false;
    const std::string first = rel.begin() == rel.end() ? std::string() : rel.begin()->string();
    return !(rel.empty() || first == ".." || rel == ".");
}

// Each side is resolved on its own and falls back to lexical normalisation when resolving fails.
// Every part of `outer` must equal the part at the same place in `inner`, so equal folders count
// as containing each other.
bool ordner_enthaelt(const std::string& outer, const std::string& inner) {
    std::error_code ec;
    fs::path a = fs::weakly_canonical(fs::path(outer), ec);
    if (ec) a = fs::path(outer).lexically_normal();
    fs::path b = fs::weakly_canonical(fs::path(inner), ec);
    if (ec) b = fs::path(inner).lexically_normal();
    // Compare whole parts, so /pics does not count as containing /pictures.
    auto ai = a.begin();
    auto bi = b.begin();
    for (; ai != a.end(); ++ai, ++bi) {
        if (ai->empty()) continue;  // a trailing separator
        if (bi == b.end() || *ai != *bi) return false;
    }
    return true;
}

// With endung ".html" (5 bytes), a 250-byte name stays as it is (255 in all), while a 260-byte
// name keeps 255-5-9 = 241 bytes, fewer if byte 241 continues a UTF-8 character, and gets "~" and
// the eight digits. An extension so long that even the hash would not fit leaves the name
// unchanged.
std::string seitenname_passend(const std::string& name, const std::string& endung) {
    constexpr size_t kMaxName = 255;
    constexpr size_t kHash = 9;  // "~" and eight hex digits
    if (name.size() + endung.size() <= kMaxName || endung.size() + kHash >= kMaxName) return name;
    uint32_t hash = 2166136261u;  // FNV-1a
    for (unsigned char c : name) {
        hash ^= c;
        hash *= 16777619u;
    }
    size_t keep = kMaxName - endung.size() - kHash;
    // Never cut inside a character.
    while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;
    char tail[kHash + 1];
    std::snprintf(tail, sizeof tail, "~%08x", hash);
    return name.substr(0, keep) + tail;
}

namespace {

// A folder strictly inside base: the only kind that can hide among the
// picture directories.
bool strictly_inside(const std::string& base, const std::string& folder) {
    // Containment both ways means the same folder, so the base folder itself is not strictly
    // inside.
    return ordner_enthaelt(base, folder) && !ordner_enthaelt(folder, base);
}

// A folder that cannot be read yields no entries, and an error while reading ends the list there;
// an entry whose type cannot be read is left out.
std::vector<std::string> sub_folders(const std::string& folder) {
    std::vector<std::string> folders;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code type_ec;
        if (it->is_directory(type_ec)) folders.push_back(it->path().string());
    }
    return folders;
}

}  // namespace

// An empty base or root leaves the set empty, so enthaelt is then false for every folder. A
// setting folder with an invalid name or one outside the base folder is not kept.
Ausgabeordner::Ausgabeordner(const std::string& base, const std::string& root) {
    if (base.empty() || root.empty()) return;
    if (strictly_inside(base, root)) ordner_.emplace_back(kSetClonePath, root);
    for (Setting index : {kSetThumbDirname, kSetHtmlBase, kSetDecoPath}) {
        const std::string folder = root + "/" + setting_text(index);
        if (!unterordner_gueltig(root, setting_text(index)) || !strictly_inside(base, folder)) continue;
        ordner_.emplace_back(index, folder);
        if (index == kSetDecoPath) deko_ = folder;
    }
}

bool Ausgabeordner::enthaelt(const std::string& folder) const { return einstellung(folder).has_value(); }

// The longest containing path wins: with the root /b/out and its thumbnail folder /b/out/thumbs,
// the folder /b/out/thumbs/x yields the thumbnail setting. On equal lengths the first one listed
// stays.
std::optional<Setting> Ausgabeordner::einstellung(const std::string& folder) const {
    std::optional<Setting> found;
    size_t deepest = 0;
    for (const auto& [setting, f] : ordner_) {
        if (!ordner_enthaelt(f, folder) || (found && f.size() <= deepest)) continue;
        found = setting;
        deepest = f.size();
    }
    return found;
}

bool Ausgabeordner::in_dekoordner(const std::string& folder) const {
    return !deko_.empty() && ordner_enthaelt(deko_, folder);
}

// At level 2 the folders of level 1 are only passed through: the result holds their sub-folders
// alone.
std::vector<std::string> ordner_der_ebene(const std::string& base, int level) {
    if (level < 1 || level > 2) return {};
    std::vector<std::string> candidates = sub_folders(base);
    if (level == 2) {
        std::vector<std::string> below;
        for (const std::string& group : candidates)
            for (std::string& sub : sub_folders(group)) below.push_back(std::move(sub));
        candidates = std::move(below);
    }
    return candidates;
}

// Returns at the first candidate inside `folder` that holds a file matching the run's patterns;
// candidates in the decoration folder are passed over, as they hold the program's own icons.
bool haelt_bildordner(const std::string& folder, const std::string& base, const std::string& root, int level) {
    if (level < 1 || level > 2) return false;  // level 0: the base folder itself, tested by the caller
    const Ausgabeordner output(base, root);
    const std::vector<ExtensionEntry> patterns = musterliste_bilden();
    for (const std::string& candidate : ordner_der_ebene(base, level)) {
        if (!ordner_enthaelt(folder, candidate) || output.in_dekoordner(candidate)) continue;
        if (bilddateien_zaehlen(candidate, patterns, false) > 0) return true;
    }
    return false;
}

// The cheap tests by name come first: the base folder or a parent of it, then each chosen picture
// folder. The scan of the picture tree on disk runs only when both fail.
bool haelt_originale(const std::string& folder, const LaufAuftrag& auftrag) {
    if (auftrag.basisverzeichnis.empty()) return false;
    if (ordner_enthaelt(folder, auftrag.basisverzeichnis)) return true;
    for (const Verzeichnissatz& d : auftrag.verzeichnisse) {
        if (ordner_enthaelt(folder, auftrag.basisverzeichnis + "/" + d.relativer_pfad)) return true;
    }
    return haelt_bildordner(folder, auftrag.basisverzeichnis, auftrag.cloneverzeichnis, auftrag.auswertelevel);
}

std::vector<Ausgabebereich> ausgabebereiche(const LaufAuftrag& job) {
    std::vector<Ausgabebereich> areas;
    const std::string& root = job.cloneverzeichnis;
    // A relative or empty root yields no areas, so the later checks see only the root itself.
    if (root.empty() || root.front() != '/') return areas;
    const bool thumbs = setting_is_one(kSetThumbnails);
    const bool html = setting_is_one(kSetGenerateHtml);
    // The folders the settings name first, then those of each directory.
    auto below = [&](Setting setting, const std::string& sub, bool files = true) {
        const std::string& name = setting_text(setting);
        if (!unterordner_gueltig(root, name)) return;
        areas.push_back({setting, root + "/" + name + (sub.empty() ? "" : "/" + sub), files});
    };
    // Thumbnails lie in their directories' folders (at level 0 that is the
    // thumbnail folder itself); thumbnail pages lie in the page folder at
    // levels 0 and 1, and the index and frame pages unless the root takes them.
    if (thumbs) below(kSetThumbDirname, "", false);
    if (html) {
        const bool index_here = setting_is_one(kSetGenerateIndex) && !setting_is_one(kSetHtmlIndexInBasedir);
        const bool frame_here = setting_is_one(kSetGenerateFrame) && !setting_is_one(kSetHtmlFrameInBasedir);
        // At level 2, with neither the index nor the frame page placed here, the page folder holds
        // folders only and gets dateien false.
        below(kSetHtmlBase, "", job.auswertelevel != 2 || index_here || frame_here);
        if (setting_is_one(kSetDecoCopy)) below(kSetDecoPath, "");
    }
    const bool clones = setting_is_one(kSetGenerateClones);
    for (const Verzeichnissatz& d : job.verzeichnisse) {
        if (thumbs) below(kSetThumbDirname, d.relativer_pfad);
        // A picture page lies in its directory's folder, a thumbnail page
        // in its group's at level 2.
        if (html) below(kSetHtmlBase, d.relativer_pfad, setting_is_one(kSetGeneratePicpage));
        if (html && !d.gruppe.empty()) below(kSetHtmlBase, d.gruppe);
        // The clone folders are not passed through unterordner_gueltig: the directory's relative
        // path is appended to the root as it stands.
        if (clones) areas.push_back({kSetClonePath, root + "/" + d.relativer_pfad});
    }
    return areas;
}

// The output root is tested before the listed areas, and the first hidden one ends the test. Its
// setting's profile key, looked up by the setting's index, names it in the message.
bool ausgabeordner_sichtbar_pruefen(const LaufAuftrag& job) {
    std::vector<std::string> roots{job.basisverzeichnis};
    if (const fs::path home = guarded_home_folder(); !home.empty()) roots.push_back(home.string());
    std::vector<Ausgabebereich> folders{{kSetClonePath, job.cloneverzeichnis}};
    for (Ausgabebereich& area : ausgabebereiche(job)) folders.push_back(std::move(area));
    for (const Ausgabebereich& area : folders) {
        if (area.folder.empty() || !versteckt_unter(area.folder, roots)) continue;
        const Profileintrag& entry = Profileinstellungen()[static_cast<size_t>(area.setting)];
        meldung(program_title(), MB_ICON_EXCLAMATION, "ErrOutputFolderHidden", {entry.key, area.folder});
        return false;
    }
    return true;
}

namespace {

// The folder names of `path` below `from` when `from` is one of its leading
// folders (compared name by name), else none.
std::optional<fs::path> unterhalb(const std::string& path, const std::string& from) {
    // Parts are compared literally, with "." and ".." left unresolved: /a/b/c below /a gives
    // "b/c", /ab below /a gives none, and /a below /a gives an empty path.
    const fs::path p(path);
    const fs::path f(from);
    auto pi = p.begin();
    for (auto fi = f.begin(); fi != f.end(); ++fi) {
        if (fi->empty()) continue;  // a trailing separator
        if (pi == p.end() || *pi != *fi) return std::nullopt;
        ++pi;
    }
    fs::path rest;
    for (; pi != p.end(); ++pi)
        if (!pi->empty()) rest /= *pi;
    return rest;
}

// The first folder on the way from `from` down to `path` (named as the
// kernel reaches it, "." and ".." as they stand) that is a symbolic link,
// dangling or not; empty when there is none.
std::string link_auf_dem_weg(const std::string& from, const fs::path& rest) {
    // lstat on each growing prefix sees a link itself rather than its target; a part that does not
    // exist yet is no link, so the walk goes on.
    fs::path step(from);
    for (const fs::path& part : rest) {
        step /= part;
        struct stat st {};
        if (part != "." && part != ".." && ::lstat(step.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
            return step.string();
    }
    return {};
}

// Used only for messages; "?" stands where the folder cannot be resolved.
std::string aufgeloest(const std::string& folder) {
    std::error_code ec;
    const std::string resolved = fs::weakly_canonical(folder, ec).string();
    return ec ? std::string("?") : resolved;
}

}  // namespace

// The literal test alone would pass root/../x, as unterhalb keeps ".." as a name; ordner_enthaelt
// after resolving refuses it because it lies outside the root.
bool ausgabeordner_pruefen(const std::string& root, const std::string& folder) {
    const std::optional<fs::path> rest = unterhalb(folder, root);
    if (rest && link_auf_dem_weg(root, *rest).empty() && ordner_enthaelt(root, folder)) return true;
    meldung(program_title(), MB_ICON_EXCLAMATION, "ErrOutputFolderLink", {folder, aufgeloest(folder), root});
    return false;
}

// For the root /home/u/pics/out and the base /home/u/pics, the walk starts at /home/u/pics and
// only "out" is checked. The shared part stops at the first difference or at "..".
bool ausgabewurzel_pruefen(const std::string& root, const std::string& base) {
    // The folders on the base folder's own path and the home folder's are
    // the user's: only those a profile adds are looked at.
    fs::path from("/");
    const fs::path r(root);
    const fs::path b(base);
    for (auto ri = r.begin(), bi = b.begin(); ri != r.end() && bi != b.end() && *ri == *bi && *ri != ".."; ++ri, ++bi)
        if (!ri->empty() && *ri != "/") from /= *ri;
    const std::string home = guarded_home_folder().string();
    // The home folder replaces the start only when it goes deeper than the shared part and the
    // root lies below it.
    if (!home.empty() && home.size() > from.string().size() && unterhalb(root, home)) from = home;
    const std::optional<fs::path> rest = unterhalb(root, from.string());
    const std::string link = rest ? link_auf_dem_weg(from.string(), *rest) : std::string();
    if (link.empty()) return true;
    meldung(program_title(), MB_ICON_EXCLAMATION, "ErrOutputRootLink", {root, link, aufgeloest(link)});
    return false;
}

// At level 1, a thumbnail page lies one folder below the root and a picture page two; at level 0,
// a picture page and its thumbnail page share a folder, so that prefix is empty.
LinkPraefixe link_praefixe(int level) {
    switch (level) {
        case 0: return {"../", "../", ""};
        case 1: return {"../", "../../", "../"};
        case 2: return {"../../", "../../../", "../"};
        default: return {};
    }
}

}  // namespace galvora
