#pragma once
// What the files a run writes may take the place of, whatever the record of
// its output says. A profile or a picture tree may name an output after a
// file that is not the gallery's own (a page called like a photo, a clone
// renamed onto another picture); whatever the names, no output replaces an
// original picture of the run, no text (a page, a file a script writes)
// replaces a picture or another binary file, no output replaces a folder or a
// special file, and nothing is appended to a file with a second name. The
// record of the run's output (output_record.h, which holds one of these)
// asks this at its door before anything else.
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "foundation/output_file.h"

namespace galvora {

class RunPort;
struct ExtensionEntry;
struct LaufAuftrag;

class Ausgabeschutz {
public:
    // Refusals go to the run's log through `port`.
    explicit Ausgabeschutz(RunPort& port) : port_(port) {}

    // Notes every file of the run's picture folders that the patterns take as
    // a picture, whether the oracle kept it or not (by device and inode, so a
    // link or a second name of the file counts too).
    void einrichten(const LaufAuftrag& job, const std::vector<ExtensionEntry>& patterns);
    // Forgets them (the run has ended).
    void vergessen() { originale_.clear(); }

    // True when the path names one of the noted originals.
    bool ist_original(const std::string& path) const;

    // 0 when nothing here stands against `new_file` taking the place of
    // `target` at `step` (output_file.h), else an error number, and the
    // refusal goes to the run's log with its reason. `eigen` tells whether
    // the target is the program's own file (asked only where a text would
    // take the place of a binary file: a page the program wrote stays its own
    // whatever a script put at its start). The target is looked at in the
    // folder open as `dir_fd` where one is given (the folder an act happens
    // in), else by its path.
    int pruefen(const std::string& target, const std::string& new_file, GuardStep step,
                const std::function<bool()>& eigen, int dir_fd = -1) const;

private:
    RunPort& port_;
    std::set<std::pair<uint64_t, uint64_t>> originale_;
};

}  // namespace galvora
