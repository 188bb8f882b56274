#pragma once
// Opening a file beneath a root folder under the kernel's rules: the path
// below the root is resolved from the root's descriptor (openat2 with
// RESOLVE_BENEATH), so no "..", no link and no folder swapped for a link
// since a check leads out of the root; a link that stays inside still works.
//
// While a run lasts, the folders of its read area are the read roots
// (ReadRoots): each is opened once, and every file the program reads below
// one of them is opened beneath it (open_regular_file, bounded_read.h).
#include <memory>
#include <string>
#include <vector>

namespace galvora {

// The part of `path` below `root` (empty for the root itself); false when
// the path does not lie below the root as text.
bool relative_below(const std::string& root, const std::string& path, std::string& rel);

// openat2 from `root_fd` with `flags` and the resolve flags `resolve`; -1
// with errno (ENOSYS on a kernel without it, EXDEV for a way out).
int open_beneath(int root_fd, const std::string& rel, int flags, unsigned long long resolve);

// While it lives, the files below `folders` (those that can be opened as
// folders now; the others when they first can) are opened beneath them.
// The roots before come back at its end.
class ReadRoots {
public:
    explicit ReadRoots(const std::vector<std::string>& folders);
    ~ReadRoots();
    ReadRoots(const ReadRoots&) = delete;
    ReadRoots& operator=(const ReadRoots&) = delete;

    struct Set;

private:
    std::shared_ptr<Set> previous_;
};

// Opens `path` with `flags`: beneath the innermost read root it lies below
// (RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS), else the ordinary way. Where
// the kernel refuses the way (an absolute link, which it never follows
// beneath a root) or has no openat2, the file is opened the ordinary way
// and kept only when the file reached lies below that root; otherwise -1
// with EXDEV.
int open_in_read_root(const std::string& path, int flags);

}  // namespace galvora
