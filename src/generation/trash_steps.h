#pragma once
// The steps by which the record of a run's output (output_record.h) takes a
// file out of the gallery: into the trash (platform/trash.h), or removed
// where the user's setting says so, always from the folder the record
// judged it in (held open), and only the very file judged. What each step
// did goes to the run's log; what had to go and stays is counted for the
// run's status.
#include <sys/stat.h>

#include <cstdint>
#include <string>

#include "foundation/output_file.h"

namespace galvora {

class RunPort;

class Papierkorbschritte {
public:
    explicit Papierkorbschritte(RunPort& port) : port_(port) {}

    // Moves `name` of the folder open as `dir_fd` (`folder` as the record
    // knows it) to the trash, with the line `key` in the log (none for
    // nullptr), naming it where it came from. Where the trash does not take
    // it, the log says which trash refused it and why, and the file stays;
    // a name too long for any trash counts for the run's status. Where
    // `judged` is given, another file found there (saved in its place
    // meanwhile) went whole to the trash instead, and is named as one
    // without proof.
    bool verschieben(int dir_fd, const std::string& folder, const std::string& name, const char* key,
                     const FileSeen* judged = nullptr);

    // Takes the file `name` of `folder` (open as `dir_fd`) out of the
    // gallery: one of the program's own bytes (`eigen`) goes as `flags` say
    // (into the trash or removed, the log naming it with `key` where there is
    // one), any other whole into the trash, named as one without proof. The
    // act goes ahead on the file `judged` identifies: another one saved in
    // its place meanwhile stays (or goes whole to the trash, named so). True
    // once it went.
    bool wegnehmen(int dir_fd, const std::string& folder, const std::string& name, bool eigen,
                   const struct stat& judged, int flags, const char* key);

    // How many files that had to go stay where they are, for the run's status.
    int32_t bleibende() const { return bleibende_; }
    void bleibt() { ++bleibende_; }
    void vergessen() { bleibende_ = 0; }

private:
    RunPort& port_;
    int32_t bleibende_ = 0;
};

}  // namespace galvora
