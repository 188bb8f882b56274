#pragma once
// The picture scanners: one lists a directory's picture files into its
// record, the other only counts them. A picture file is a file whose name
// matches one of the patterns built from the enabled picture types and the
// file filter; with the picture oracle on, each candidate is also offered to
// the script function "_oracle", which keeps it by returning @TRUE.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/read_gate.h"

namespace galvora {

class ZNImageFile;

// A hidden name (versteckter_name) is never a picture or a picture directory,
// so a run never publishes it.

// True when the entry at `path` of the picture tree may be taken: anything
// but a symbolic link, and a link only when the read gate finds its target
// in the base folder. A link out of it is named in the run's log when
// `melden` is set ("not taken: ... (a link out of the base folder)").
bool baumeintrag_nehmen(const std::string& path, bool melden);
// Names such a link in the run's log.
void link_nicht_genommen_melden(const std::string& path);

// One accepted file-name pattern and the picture type code it stands for.
struct ExtensionEntry {
    std::string mask;
    int32_t type_code = 0;
};

// The pattern list of the working settings: for every enabled type (codes 3
// to 14 in order), every FILTER term (trimmed) and every extension of the
// type, the pattern term.extension.
std::vector<ExtensionEntry> musterliste_bilden();

// Of the picture types the working settings leave out (their switch off;
// JPEG 2000, which no switch reads, aside), the first file of each found in
// the folders, by type code: what a run that takes none of them names.
std::vector<std::pair<int32_t, std::string>> ausgelassene_bildarten(const std::vector<std::string>& folders);

// Lists the picture files of one folder (sub-folders and hidden files are not
// taken) into
// count, list (positions 0 to count - 1) and the byte total. A folder that
// cannot be read gives no picture. The list grows 500 places at a time and is
// cut to its count at the end.
void bilddateien_einlesen(const std::string& folder, const std::vector<ExtensionEntry>& patterns, bool oracle,
                          int32_t& count, std::vector<std::shared_ptr<ZNImageFile>>& list, int64_t& bytes);

// The number of picture files of one folder (after the oracle when it is on).
int32_t bilddateien_zaehlen(const std::string& folder, const std::vector<ExtensionEntry>& patterns, bool oracle);

// Offers one candidate to the oracle: a fresh picture object learns the
// picture, the picture variables are set, "_oracle" runs with its output
// discarded. The decision is left in _return_value.
void bild_orakel(const std::string& folder, const std::shared_ptr<ZNImageFile>& record);

}  // namespace galvora
