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

// A kind of pictures a run leaves out, and the first file of it found.
struct AusgelasseneArt {
    // The kind as the run names it (bildart_name, or "HEIC" for a kind the
    // program does not read), and the key of the switch that takes it.
    std::string art;
    std::string schalter;
    std::string datei;
    // The picture type code, or 0 for a kind the program does not read
    // (JPEG 2000, HEIC, WebP), which no switch takes.
    int32_t type_code = 0;
};

// Of the picture types the working settings leave out (their switch off)
// and the kinds the program does not read, the first file of each found in
// the folders, by kind: what a run that takes none of them names.
std::vector<AusgelasseneArt> ausgelassene_bildarten(const std::vector<std::string>& folders);

// A picture type as the run names it: the key of the switch that takes it
// ("TIF"), but for a Windows metafile, whose switch ("EMF") takes both kinds
// of it, the kind of `file` ("WMF" for "a.wmf").
std::string bildart_name(int32_t type_code, const std::string& file = {});
// The key of the switch that takes a picture type ("TIF", "EMF").
std::string bildart_schalter(int32_t type_code);

// True when the pages the working settings make would show pictures of the
// type as they are, which no browser shows: no clones are made, and the
// pages link the originals (a TIFF under the built-in profile).
bool original_ungezeigt(int32_t type_code);
// True when the pages would show the picture of `record` as it is, turned as
// it is stored: no clones are made, the pages link the original, and its
// orientation is told only where browsers do not look (a JPEG's XMP alone, a
// PNG's eXIf, over which browsers differ).
bool original_gedreht_gezeigt(const ZNImageFile& record);

// The switches that make clones a browser shows for a profile that makes
// none: "/GENERATE_CLONES=1", with a clone folder where the profile names none.
std::string klonschalter();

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
