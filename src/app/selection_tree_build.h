#pragma once
// Builds the selection tree from the base directory at the directory level.
#include <cstdint>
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

}  // namespace galvora
