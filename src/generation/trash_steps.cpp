#include "generation/trash_steps.h"

#include <system_error>

#include "foundation/file_helpers.h"
#include "foundation/messages.h"
#include "generation/run_port.h"
#include "generation/run_texts.h"
#include "platform/descriptor.h"
#include "platform/trash.h"

namespace galvora {

bool Papierkorbschritte::verschieben(int dir_fd, const std::string& folder, const std::string& name, const char* key,
                                     const FileSeen* judged) {
    // Named where it is: the folder held open, wherever the path that led
    // to it leads now.
    const std::string place = descriptor_path(dir_fd);
    const std::string path = (place.empty() ? folder : place) + "/" + name;
    std::error_code ec;
    TrashMove moved;
    if (!move_to_trash(dir_fd, name, ec, &moved)) {
        // A name the trash cannot note (its note's name, the name and
        // ".trashinfo", would pass the longest a file name may be) never goes
        // there, whatever trash: the message says so, and the run's status.
        if (ec == std::errc::filename_too_long) {
            port_.log_line(lauftext("InfTrashNameTooLong", {path}));
            ++bleibende_;
        } else if (ec == TrashError::not_private) {
            port_.log_line(lauftext("InfTrashNotPrivate", {path, moved.trash.string()}));
        } else {
            port_.log_line(lauftext("InfTrashRefused", {path, moved.trash.string()}));
        }
        return false;
    }
    // Another file than the one judged (saved in its place meanwhile) went
    // whole to the trash: it may be anyone's, and is named as one without
    // proof. Named where it came from, as the trash notes it.
    if (judged != nullptr && (moved.device != judged->device || moved.inode != judged->inode))
        key = "InfTrashedUnproven";
    if (key != nullptr) port_.log_line(lauftext(key, {moved.place.empty() ? path : moved.place}));
    return true;
}

bool Papierkorbschritte::wegnehmen(int dir_fd, const std::string& folder, const std::string& name, bool eigen,
                                   const struct stat& judged, int flags, const char* key) {
    if (!eigen) return verschieben(dir_fd, folder, name, "InfTrashedUnproven");
    const FileSeen seen = FileSeen::of(judged);
    if ((flags & kDeleteToTrash) != 0) return verschieben(dir_fd, folder, name, key, &seen);
    switch (const int err = remove_judged(dir_fd, name, seen)) {
        case 0:
            if (key != nullptr) port_.log_line(lauftext(key, {folder + "/" + name}));
            return true;
        case kChangedMeanwhile: port_.log_line(lauftext("InfChangedMeanwhile", {folder + "/" + name})); return false;
        default: port_.log_line(lauftext("InfNotRemoved", {folder + "/" + name, schreibgrund(err)})); return false;
    }
}

}  // namespace galvora
