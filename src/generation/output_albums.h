#pragma once
// Albums of the user's among the gallery's own folders: a picture directory
// that lies in an output folder is no picture directory of the run, so the
// run names it rather than leave its pictures out unseen.
#include <string>
#include <vector>

namespace galvora {

// The picture directories of the base folder at a directory level that lie
// in one of the output folders (and so are no picture directories of the
// run), but hold picture files of the run's file filter that the program did
// not write there: albums of the user's that the gallery writes into.
std::vector<std::string> alben_in_der_ausgabe(const std::string& base, const std::string& root, int level);

}  // namespace galvora
