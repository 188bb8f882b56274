#pragma once
// What the files a run writes may take the place of. A profile or a picture
// tree may name an output after a file that is not the gallery's own (a page
// called like a photo, a clone renamed onto another picture); whatever the
// names, no output replaces an original picture of the run, no text (a page,
// a file a script writes) replaces a picture or another binary file, and no
// output replaces a folder or a special file. The run installs the guard
// over every committed file (output_file.h) for its length.
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "foundation/output_file.h"

namespace galvora {

class Ausgabeaufzeichnung;
class RunPort;
struct ExtensionEntry;
struct LaufAuftrag;

class Ausgabeschutz {
public:
    // `record` decides what is neither an original nor a picture under a
    // text; refusals go to the run's log through `port`.
    Ausgabeschutz(Ausgabeaufzeichnung& record, RunPort& port) : record_(record), port_(port) {}

    // Notes every file of the run's picture folders that the patterns take as
    // a picture, whether the oracle kept it or not (by device and inode, so a
    // link or a second name of the file counts too).
    void einrichten(const LaufAuftrag& job, const std::vector<ExtensionEntry>& patterns);

    // True when the path names one of the noted originals.
    bool ist_original(const std::string& path) const;

    // The replace guard: 0 when `new_file` may take the place of `target` at
    // `step` (output_file.h), else an error number; a refusal goes to the
    // run's log with its reason. What is neither an original nor a picture
    // under a text the record of the run's output decides (output_record.h).
    int pruefen(const std::string& target, const std::string& new_file, GuardStep step) const;

private:
    Ausgabeaufzeichnung& record_;
    RunPort& port_;
    std::set<std::pair<uint64_t, uint64_t>> originale_;
};

// Where the run's record begins: the output root, the folders the run sets
// up below it (need not exist yet), those of them (or the root) its own files
// go straight into, whether the root held the run's thumbnail or page folder
// before the run (a gallery made without a record), and whether the user gave
// the word to take such a gallery over.
struct Aufzeichnungsbeginn {
    std::string root;
    std::vector<std::string> folders;
    std::vector<std::string> file_folders;
    bool gallery_shaped = false;
    bool uebernahme = false;
};

// While it lives: the output root is the run's, its record is begun, and
// the guard stands over every committed file. At its end the record is
// written and the guard goes.
class AusgabeschutzAktiv {
public:
    AusgabeschutzAktiv(Ausgabeschutz& guard, Ausgabeaufzeichnung& record, const Aufzeichnungsbeginn& beginning);
    ~AusgabeschutzAktiv();
    AusgabeschutzAktiv(const AusgabeschutzAktiv&) = delete;
    AusgabeschutzAktiv& operator=(const AusgabeschutzAktiv&) = delete;

private:
    Ausgabeaufzeichnung& record_;
};

}  // namespace galvora
