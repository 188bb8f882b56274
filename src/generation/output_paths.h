#pragma once
// Path tests that keep the run's work inside its output root, and the
// relative link prefixes of the pages.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "profile/settings_table.h"

namespace galvora {

struct LaufAuftrag;

// True when root/name is a folder strictly below root: name is not empty,
// not absolute, and does not climb out (no ".." past root, not "." itself).
bool unterordner_gueltig(const std::string& root, const std::string& name);

// True when `outer` is the folder `inner` or one of its parents (links and
// "." / ".." resolved as far as the folders exist).
bool ordner_enthaelt(const std::string& outer, const std::string& inner);

// A page's base name that, with the extension, fits the 255 bytes a file name
// may have: a longer one (a picture or folder named up to that limit) keeps
// as many of its leading bytes as fit, cut at a character boundary, and gets
// "~" and eight hexadecimal digits of a hash of the whole name, so that two
// long names stay apart and every run names the page the same.
std::string seitenname_passend(const std::string& name, const std::string& endung);

// The folders a run writes its own output into, as far as they lie inside
// the base folder: the output root (unless it is the base folder itself) and
// its thumbnail, page and decoration folders (named by the settings). The
// pictures in them are the program's own: thumbnails, clones and navigation
// icons.
class Ausgabeordner {
public:
    Ausgabeordner(const std::string& base, const std::string& root);
    // True for one of those folders or a folder inside one: never a picture directory.
    bool enthaelt(const std::string& folder) const;
    // True for the decoration folder or a folder inside it.
    bool in_dekoordner(const std::string& folder) const;
    // The setting that names the innermost of those folders holding
    // `folder` (CLONE_PATH for the output root); none where none does.
    std::optional<Setting> einstellung(const std::string& folder) const;

private:
    std::vector<std::pair<Setting, std::string>> ordner_;
    std::string deko_;
};

// The picture directories of the base folder at a directory level that lie
// inside `folder` and hold a picture file of the run's file filter, but not
// in the decoration folder: emptying `folder` would take originals with it.
bool haelt_bildordner(const std::string& folder, const std::string& base, const std::string& root, int level);

// The folders of the base folder at a directory level (1 its sub-folders, 2
// theirs); none at level 0, where the base folder itself is the one.
std::vector<std::string> ordner_der_ebene(const std::string& base, int level);

// True when `folder` (made or not) lies in the output root `root`, and no
// folder on its way from the root, nor itself, is a symbolic link. Otherwise
// a link in the picture tree or the output would lead the run's files
// elsewhere: the folder is refused with a message and false is returned.
bool ausgabeordner_pruefen(const std::string& root, const std::string& folder);

// The same for the output root itself, named by the profile: no folder of it
// below the base folder's path (or the home folder's, or the folders it
// shares with the base folder's path) is a link.
bool ausgabewurzel_pruefen(const std::string& root, const std::string& base);

// True when emptying `folder` would take originals with it: it is the base
// folder of `job`, one of its parents, or holds one of its chosen picture
// folders or a picture directory that the selection left out because it lies
// in the output.
bool haelt_originale(const std::string& folder, const LaufAuftrag& job);

// A folder a run makes its files in, and the setting that names it.
struct Ausgabebereich {
    Setting setting;
    std::string folder;
    // The run's own files (clones, thumbnails, pages, decoration) go straight
    // into it, not only into folders below it: the thumbnail folder at levels
    // 1 and 2 holds folders only, and so does the page folder at level 2
    // unless the index or frame page lies in it.
    bool dateien = true;
};

// The folders the run of `job` makes its files in below its output root: the
// thumbnail, page and decoration folders, the thumbnail and page folders of
// every chosen directory in them and, when clones are made, the clone folder
// of every chosen directory. None before a run has named its output root.
std::vector<Ausgabebereich> ausgabebereiche(const LaufAuftrag& job);

// False, after a message naming the setting, when the output root or one of
// ausgabebereiche is, or lies below, a hidden folder of the home or of the
// base folder: those hold the user's keys, settings and what the desktop
// starts by itself. A home or base folder that itself lies in a hidden folder
// does not count.
bool ausgabeordner_sichtbar_pruefen(const LaufAuftrag& job);

// The relative prefixes from a thumbnail page and from a picture page to the
// output root, and from a picture page to its thumbnail page, by directory
// level; all empty for a level outside 0 to 2.
struct LinkPraefixe {
    std::string thumbseiten;
    std::string bildseiten;
    std::string bild_zu_thumb;
};
LinkPraefixe link_praefixe(int level);

}  // namespace galvora
