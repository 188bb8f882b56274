#pragma once
// A file being written: the bytes go to a temporary file beside the target,
// which replaces the target only when commit() succeeds. A write that
// fails part-way therefore leaves whatever the target held before. Work done
// ahead of its turn on a worker thread (worker_threads.h) puts its file into
// place only in its turn, and fails when that never comes.
//
// The temporary file has a short name of its own (".galvora-XXXXXX.tmp"), so
// a target whose name alone nearly fills the 255 bytes a file name may have
// can still be written; a folder can be cleared of the temporaries a killed
// program left behind (remove_stale_temporaries). The six letters of such a
// name are drawn from the file's inode as soon as it is made, so a
// temporary tells itself as the program's own: a file of someone else's
// named alike (a copy, a file of the user's) does not have them.
#include <sys/stat.h>
#include <sys/types.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace galvora {

struct GuardAct;

class OutputFile {
public:
    // Creates the temporary file; is_open() tells whether that worked.
    // With sync_each_file the data reaches the disk before the rename (the
    // user's own files); without, the rename alone guards against partial
    // files, and a whole run of generated files is flushed at its end by
    // flush_file_system (a sync per file costs milliseconds each on disk).
    explicit OutputFile(const std::string& target_path, bool sync_each_file = true);
    ~OutputFile();  // removes the temporary file unless committed
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    bool is_open() const { return file_ != nullptr; }
    FILE* file() { return file_; }
    const std::string& temp_path() const { return temp_path_; }
    const std::string& target_path() const { return target_; }

    // Flushes, syncs (see the constructor) and closes the temporary file
    // but leaves it beside the target; commit() or commit_if_changed() put it
    // in place later (a page held back until the files it links to are
    // written). False (and the temporary removed) when any step fails. The
    // folder's descriptor goes with it, unless `give_up_folder` is false:
    // then it stays until give_up_folder(), so that a file that cannot wait
    // after all (the guard refuses its place) goes through it.
    bool close(bool give_up_folder = true);
    void give_up_folder();
    // Flushes, syncs (see the constructor) and closes the temporary file and
    // renames it onto the target. False (and the temporary removed) when any
    // of that fails or the replace guard refuses the target; a target the
    // guard keeps (kKeepTarget) stays, and the temporary goes.
    bool commit();
    // As commit, but a target that already holds the same bytes stays as it
    // is, its time included (the temporary is removed); `replaced` tells
    // which happened.
    bool commit_if_changed(bool& replaced);
    // Closes and removes the temporary file without touching the target.
    void discard();
    // The same for a file whose folder went away, with what holds it, from
    // the place `root` named when the file was made: the temporary file is
    // reached beneath that folder, open at `root_fd` (a closed file waiting
    // for its place holds no descriptor of its folder), also after a commit
    // that failed for want of the folder.
    void discard_beneath(int root_fd, const std::string& root);
    // The file's last-write time (whole seconds), set on the temporary file
    // before it is closed, so that it takes its place with it.
    void set_modified(std::time_t seconds) { modified_ = seconds; }
    // The system error number of the step that failed (0 when none did).
    int error() const { return error_; }

private:
    bool finish();
    bool replace_target();
    bool take_place(const GuardAct& act);
    void remove_temporary();
    int folder_fd();

    std::string target_;
    std::string target_name_;
    std::string temp_path_;
    std::string temp_name_;
    std::string stranded_name_;  // the temporary, left where its folder could not be reached by name
    int dir_fd_ = -1;
    FILE* file_ = nullptr;
    bool committed_ = false;
    bool target_kept_ = false;  // the guard kept the target, which held the very bytes
    bool closed_ = false;
    std::optional<std::pair<dev_t, ino_t>> temp_id_;  // the temporary file, while this program holds it
    bool sync_each_file_ = true;
    std::optional<std::time_t> modified_;
    int error_ = 0;
};

// The step at which the guard below is asked about a target.
enum class GuardStep {
    open,      // an OutputFile is about to be made for it (new_file empty)
    ask,       // whether the finished new_file may take its place later: nothing changes yet
    replace,   // the finished new_file, its times set, takes its place now
    keep,      // it holds the bytes of the finished new_file and stays as it is
    append,    // bytes are about to be appended to it (made when missing; new_file names it);
               // EAGAIN asks for a copy of it to take its place first
    appended,  // bytes were appended to it (new_file names it)
    changed,   // the act found another file at the target than the guard let it act on (another
               // program saved one meanwhile): nothing took its place, nothing was appended to it
};

// A file at a target as the guard saw it and the act finds it: its device,
// inode, size and last-write time. Another file there (one saved over it by
// a rename, or written in place) is another identity.
struct FileSeen {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    int64_t modified_ns = 0;
    static FileSeen of(const struct stat& st);
    bool operator==(const FileSeen&) const = default;
};

// What the guard and an act that follows it tell each other: the folder of
// the target, opened beneath the output root as the act uses it (-1: the
// guard opens it itself), and the file at the target the guard let the act
// go ahead on. At `replace` and `append` the guard sets `seen` to the file
// it judged (none: no file is to be there), and the act goes ahead only on
// that very file: a replacement swaps the new file in (renameat2 with
// RENAME_EXCHANGE) and puts back what it displaced where that is another
// file, or takes a place where nothing is only while nothing is there
// (RENAME_NOREPLACE); an append opens the file and looks at what it holds
// open before a byte is written. Another file found there stays as it is,
// and the guard is told (`changed`). At `keep` the act sets `seen` to the
// file it found holding the very bytes.
struct GuardAct {
    int dir_fd = -1;
    // Set by the guard where it judged the file at the target (no guard,
    // or one that judged nothing, leaves the act as it was without one).
    bool judged = false;
    std::optional<FileSeen> seen;
};

// The record a folder of a gallery keeps of the files the program wrote into
// it (generation/output_record.h): while it is there, the folder is one a
// record covers.
inline constexpr char kOutputRecordName[] = ".galvora-record";

// The door every file the program writes, replaces or appends to goes
// through: asked before a committed file replaces its target (also when the
// target does not exist yet). 0 lets it, an error number (EPERM, EEXIST ...)
// refuses it, and the commit then fails with that error; kKeepTarget (at
// `replace`) keeps the target as it is, since it holds the finished file's
// very bytes: the commit succeeds without putting the new file in place.
// kReplaceTarget (at `keep`) has a file that holds the very bytes replaced
// all the same. `new_file` is the finished temporary file; it is empty when
// an OutputFile is about to be opened and the target itself at an append.
// What `appended` and `changed` return is not looked at. `act`, where an act
// follows, is what the door and the act tell each other (GuardAct). A
// gallery's record opens it for the time it is begun (the record is the
// door), so no phase that writes into a gallery has anything to install.
using ReplaceGuard =
    std::function<int(const std::string& target, const std::string& new_file, GuardStep step, GuardAct* act)>;
// No error number: the guard's word that the target stays (its inode and
// time with it), holding the very bytes it was to get.
inline constexpr int kKeepTarget = -1;
// No error number: the guard's word at `keep` that the target is replaced
// all the same: its very bytes tell nothing of whose it is.
inline constexpr int kReplaceTarget = -2;
// The error of an act that found another file at its target than the guard
// let it act on.
inline constexpr int kChangedMeanwhile = EBUSY;
// Opens `guard` as the door (none: closes it) and gives back the one that was
// open before, for its owner to open again when its time ends.
ReplaceGuard set_replace_guard(ReplaceGuard guard);
// What the door says. Without one it fails closed: a file in a folder a
// record covers (the folder holds an entry of kOutputRecordName, whatever it
// is) is refused (EPERM), since only the record may say what becomes of the
// files there; any other file is let through (0).
int replace_guard_check(const std::string& target, const std::string& new_file, GuardStep step,
                        GuardAct* act = nullptr);
// True when a record covers `folder`: an entry of kOutputRecordName is there.
bool von_aufzeichnung_gedeckt(const std::string& folder);

// The folder a run writes below (empty: none). A file whose folder lies below
// it is written in that folder as the kernel resolves it from the root's
// descriptor, so no link and no ".." leads out of it. Gives back the one
// before.
std::string set_output_root(const std::string& root);

// The folder part of a path ("." for a bare name, "/" for a name in the
// root) and its last name.
std::string folder_of(const std::string& path);
std::string name_of(const std::string& path);
// A descriptor (O_PATH) of the folder files are written into, opened as
// described above; -1 with errno when it cannot be.
int open_folder_for_writing(const std::string& folder);
// Appends bytes to the file at path (made when missing) in the folder opened
// so; a link at the file's place is not followed, and a file with a second
// name (a hard link) is not appended to (EPERM). Where the guard asks for it,
// a copy of the file written by this program takes its place before.
bool append_to_file(const std::string& path, std::string_view bytes, std::error_code& ec);

// The permissions a copy of a file gets from its source's permissions: the
// owner reads and writes it; others read it only where they could read the
// source, and nobody else writes it or executes it. A private picture's copy
// stays private.
mode_t copy_permissions(mode_t source);

// True when both files can be read and hold the same bytes.
bool same_file_contents(const std::string& a, const std::string& b);
// The same for `name` and `other` in the folder open as `dir_fd` (O_PATH
// will do), neither followed where it is a link; `seen` gets the identity
// of the file `name` as it was read.
bool same_contents_in(int dir_fd, const std::string& name, const std::string& other, FileSeen* seen = nullptr);

// Removes `name` of the folder open as `dir_fd` where it is the file `seen`
// identifies: it is first put under a temporary name of the program's own
// and judged there, so that a file another program saved in its place
// meanwhile goes back to its name (kChangedMeanwhile) rather than away. 0
// once it is gone, else an error number.
int remove_judged(int dir_fd, const std::string& name, const FileSeen& seen);

// Makes a temporary file in the folder open as `dir_fd` (O_PATH will do),
// never through a link, named as the program's own (drawn from its inode)
// and known as one being made: a clean-up of stale temporaries never takes
// it until forget_temporary. Its descriptor (for reading and writing), or
// -1 with errno; `name` gets its name and `id` its device and inode (none
// where they cannot be told).
int make_temporary(int dir_fd, std::string& name, std::pair<dev_t, ino_t>& id);
// The temporary `id` is in its place or gone: no longer one being made.
void forget_temporary(const std::pair<dev_t, ino_t>& id);

// True when `name` (a file name without folder) is shaped like the name of
// one of our temporary files.
bool is_temporary_name(const std::string& name);
// Removes the temporary files left in `folder` (not below it) by a program
// that was killed while writing; returns how many went. Only those the
// program can tell as its own go (their names are drawn from their inodes);
// `others`, when given, gets the names of the files there that are only
// named like them, which stay.
int remove_stale_temporaries(const std::string& folder, std::vector<std::string>* others = nullptr);
// The same in the folder open as `dir_fd`.
int remove_stale_temporaries_in(int dir_fd, std::vector<std::string>* others = nullptr);

// Writes everything the file system holding folder has in its caches to
// disk; false when the folder cannot be opened or the flush fails.
bool flush_file_system(const std::string& folder);
// The same for the folder open at `folder_fd`, wherever it lies now.
bool flush_file_system(int folder_fd);

}  // namespace galvora
