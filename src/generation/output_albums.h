#pragma once
// Albums of the user's among the gallery's own folders: a picture directory
// that lies in an output folder is no picture directory of the run, so the
// run names it rather than leave its pictures out unseen. And the folders
// another gallery wrote among the albums, which are no albums either.
#include <string>
#include <vector>

#include "generation/picture_scanner.h"

namespace galvora {

// The picture directories of the base folder at a directory level that lie
// in one of the output folders (and so are no picture directories of the
// run), but hold picture files of the run's file filter that the program did
// not write there: albums of the user's that the gallery writes into, each
// with the key of the setting that names the output folder it lies in
// ("CLONE_PATH", "HTML_BASE").
struct AlbumInDerAusgabe {
    std::string ordner;
    std::string einstellung;
};
std::vector<AlbumInDerAusgabe> alben_in_der_ausgabe(const std::string& base, const std::string& root, int level);

// True when `folder` holds the program's record (a regular file, not a
// link) and no picture file of `patterns` that its record does not name: an
// output folder of some gallery, this run's or another's, and never a
// picture directory. (An album of the user's that a gallery wrote into
// still holds the user's pictures.)
bool galerieordner(const std::string& folder, const std::vector<ExtensionEntry>& patterns);

// The folders of the base folder at directory level 1 or 2 that hold picture
// files of the run's file filter but are such output folders, or at level 2
// lie in one, and are no output folder of the run itself: another gallery's
// thumbnails or clones, never albums.
std::vector<std::string> galerieordner_der_ebene(const std::string& base, const std::string& root, int level);

}  // namespace galvora
