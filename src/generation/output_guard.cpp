#include "generation/output_guard.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "foundation/directory_record.h"
#include "foundation/output_file.h"
#include "generation/file_pattern.h"
#include "generation/file_start.h"
#include "generation/picture_scanner.h"
#include "generation/run_port.h"
#include "generation/run_state.h"
#include "generation/run_texts.h"

namespace galvora {

namespace {

std::pair<uint64_t, uint64_t> kennung(const struct stat& st) {
    return {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}

}  // namespace

void Ausgabeschutz::einrichten(const LaufAuftrag& job, const std::vector<ExtensionEntry>& patterns) {
    originale_.clear();
    for (const Verzeichnissatz& d : job.verzeichnisse) {
        const std::string folder = job.basisverzeichnis + "/" + d.relativer_pfad;
        DIR* dir = ::opendir(folder.c_str());
        if (dir == nullptr) continue;
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            bool picture = false;
            for (const ExtensionEntry& e : patterns) {
                if (muster_passt(name, e.mask)) {
                    picture = true;
                    break;
                }
            }
            struct stat st {};
            if (picture && ::stat((folder + "/" + name).c_str(), &st) == 0 && S_ISREG(st.st_mode))
                originale_.insert(kennung(st));
        }
        ::closedir(dir);
    }
}

bool Ausgabeschutz::ist_original(const std::string& path) const {
    struct stat st {};
    return !originale_.empty() && ::stat(path.c_str(), &st) == 0 && originale_.count(kennung(st)) != 0;
}

int Ausgabeschutz::pruefen(const std::string& target, const std::string& new_file, GuardStep step,
                           const std::function<bool()>& eigen, int dir_fd) const {
    // What an append made or changed, and what an act found changed, the
    // record notes.
    if (step == GuardStep::appended || step == GuardStep::changed) return 0;
    const std::string name = name_of(target);
    struct stat st {};
    // Nothing there yet, or a link, which is replaced itself (what it leads
    // to stays untouched): whether the run may write there at all, the
    // record of its output says.
    const int found = dir_fd >= 0 ? ::fstatat(dir_fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW)
                                  : ::lstat(target.c_str(), &st);
    if (found != 0 || S_ISLNK(st.st_mode)) return 0;
    if (!S_ISREG(st.st_mode)) {
        port_.log_line(lauftext("InfNotReplacedNoFile", {target}));
        return EEXIST;
    }
    if (originale_.count(kennung(st)) != 0) {
        port_.log_line(lauftext("InfNotReplacedOriginal", {target}));
        return EEXIST;
    }
    // An append writes into the file itself: one with a second name (a hard
    // link, perhaps to a file outside the gallery) would change that too.
    if (step == GuardStep::append && st.st_nlink > 1) {
        port_.log_line(lauftext("InfNotReplacedSecondName", {target}));
        return EPERM;
    }
    // A page over a picture or another binary file: a stranger's profile
    // may name a page like a photo. A page the program wrote itself stays
    // its own whatever a script put at its start (the bytes of a picture it
    // read), so the next run still replaces it.
    if (!new_file.empty() && !inhalt_ist_binaer(new_file) &&
        (dir_fd >= 0 ? inhalt_ist_binaer(name, dir_fd) : inhalt_ist_binaer(target)) && !eigen()) {
        port_.log_line(lauftext("InfNotReplacedNoPage", {target}));
        return EEXIST;
    }
    return 0;
}

}  // namespace galvora
