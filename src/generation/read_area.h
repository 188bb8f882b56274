#pragma once
// The read area of the program, the judge of the read gate (read_gate.h).
// A profile, a template, a module or a picture tree may make the program
// read only:
//  - the pictures and folders of the base folder (a link whose target lies
//    outside it is not followed);
//  - what the program itself wrote into the output (the names its records
//    list), never a file that was in an output folder before it, whatever
//    folder a profile names as the gallery;
//  - the profile folders, the program's resources and the decoration pools.
// Pictures of the tree come from the base folder only, decoration files from
// the pools only, image stamps and frame pictures from the base folder, the
// profile folders, the resources and the pools. The script file may also be
// one of the user's anywhere, as long as no folder on its way is hidden.
// Nothing hidden below any of those folders is read.
#include <filesystem>
#include <mutex>
#include <string>
#include <unordered_map>

#include "foundation/beneath_root.h"
#include "foundation/read_gate.h"

namespace galvora {

class Ausgabeaufzeichnung;
struct LaufAuftrag;

// The folders of a read area resolved once each, the first time one is
// asked for while it is there (one that is not is resolved as far as it
// is, each time). A run's files are opened beneath descriptors of its read
// roots held since it began, so a folder swapped for a link since leads
// nowhere new; judging a file then walks no folder's path again.
class AufgeloesteOrdner {
public:
    std::filesystem::path operator()(const std::string& folder);

private:
    std::mutex mutex_;
    std::unordered_map<std::string, std::filesystem::path> known_;
};

// True when `real` lies in the read area of `job` for `zweck`. The files the
// program wrote are those `record` names (the run's, as it writes them), or
// with none those the records on disk name. With `ordner`, true for a folder
// of the area: one of the folders above, or one below the base folder, a
// profile folder, the resources or a pool; below the output root only the
// root, the folders the run makes its files in and those on their way, and
// the folders that hold a record of the program's. `folders`, when given,
// resolves the area's folders once each.
bool im_lesebereich(const std::string& real, Lesezweck zweck, const LaufAuftrag& job,
                    Ausgabeaufzeichnung* record, bool ordner = false, AufgeloesteOrdner* folders = nullptr);

// While it lives, the read area of `job` (with the files `record` names)
// judges the read gate, and its files are opened beneath its folders; the
// judge and the roots before come back after it.
class LesebereichAktiv {
public:
    LesebereichAktiv(const LaufAuftrag& job, Ausgabeaufzeichnung* record);
    ~LesebereichAktiv();
    LesebereichAktiv(const LesebereichAktiv&) = delete;
    LesebereichAktiv& operator=(const LesebereichAktiv&) = delete;

private:
    Lesebereich previous_;
    ReadRoots roots_;
};

// The program's judge outside a run: the read area of the order the start
// routine is filling (lauf_auftrag), with the records on disk.
void lesebereich_anmelden();

}  // namespace galvora
