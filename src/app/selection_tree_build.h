#pragma once
// Builds the selection tree from the base directory at the directory level.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace galvora {

struct Startdialog;

// Rebuilds the whole tree: the picture directories below the base directory
// with their counts, unticked as the deselection file says, then the
// pictures of the nodes and the summary line. A failing oracle compile keeps
// the previous tree.
void AuswahlBaumAufbauen(Startdialog& window, int32_t level);

// Reads the folders anew, as the F5 key asks: the ticks the user set stay as
// they are, also those not yet in the deselection file; only a folder new
// to the tree is ticked as that file says.
void AuswahlBaumNeuEinlesen(Startdialog& window, int32_t level);

// The folders of the level a tree of it looks into, as full paths: the base
// folder itself at level 0, else its sub-folders (and theirs at level 2)
// but for hidden folders, output folders, links out of the base folder and
// folders another gallery wrote.
std::vector<std::string> ordner_der_ebene(const Startdialog& window, int32_t level);

// The folders at the depths of the other levels that hold pictures, which a
// run at `level` does not take: the base folder itself, its sub-folders and
// theirs, as a tree looks into them, each with its count of pictures (the
// oracle's, when `oracle`) and the level that takes them. None lies in a
// folder of `unticked` (full paths of the folders of the level the user left
// out).
struct OrdnerAndererEbene {
    std::string ordner;
    int32_t bilder = 0;
    int32_t ebene = 0;
};
std::vector<OrdnerAndererEbene> ordner_anderer_ebenen(const Startdialog& window, int32_t level, bool oracle,
                                                      const std::set<std::string>& unticked);

}  // namespace galvora
