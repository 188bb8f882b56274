#pragma once
// The one way in for every file that a profile, a template, a script module,
// a switch or a picture tree can make the program read: the lines, INI and
// description files of scripts, the databases of dbread, image stamps and
// frame pictures, decoration files, the script file and the pictures of the
// tree. Whatever asks, the file is opened first (without blocking, only a
// regular file is kept) and then judged by the path the kernel reached with
// every link resolved, so a link that leads elsewhere counts where it leads
// and nothing is checked as text and opened later. A file with a hidden
// name is never read. Which folders are the read area for which purpose the
// program decides (set_lesebereich); without a judge every regular file may
// be read.
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace galvora {

// Why a file is read: each purpose has its part of the read area.
enum class Lesezweck {
    skript,       // read() with its INI and description readers, dbread's database files
    bild,         // a picture or a picture folder of the tree
    effektbild,   // an image stamp or a frame picture
    dekoration,   // a file of a decoration set
    skriptdatei,  // the script file of a profile or of the command line
};

// True for a hidden name (a leading dot: a user's private file or folder, or
// the "._name" companion another system leaves beside each photo).
inline bool versteckter_name(std::string_view name) { return !name.empty() && name.front() == '.'; }

// True when `real` (absolute, links resolved) lies below `folder` (resolved
// here as far as it exists) and no name between them, nor its own, is hidden.
// Never for the folder itself or an empty folder.
bool offen_unter(const std::string& real, const std::string& folder);
// The same for a folder resolved already (absolute, links resolved).
bool offen_unter_aufgeloest(const std::string& real, const std::filesystem::path& root);

// True when `path` (resolved here as far as it exists) has a hidden name
// below the deepest of `roots` that holds it. The roots' own paths do not
// count, nor does a path below none of them: a home or base folder that
// itself lies in a hidden folder still works, while ~/.ssh is hidden below
// the home.
bool versteckt_unter(const std::string& path, const std::vector<std::string>& roots);

// A path as its text names it: a ".." takes away the name before it (from
// the current folder's path for a relative path) before the kernel sees the
// path, as every function of the gate takes it. So nothing the gate answers
// for a path through ".." depends on a folder on its way outside the read
// area: "/etc/ssh/../../base/a.jpg" names "/base/a.jpg" whether /etc/ssh is
// there or not, and "<output>/private/.." the output itself. A path without
// ".." is returned as it is.
std::string lesetor_pfad(const std::string& path);

// The decoration pools: the program's own and the user's (decopool in the
// per-user data folder).
std::vector<std::string> dekopools();
// The user's own decoration pool.
std::string eigener_dekopool();

// The judge of the read area: true when the file at `real` (absolute, links
// resolved, not hidden itself) may be read for `zweck`; with `ordner`, true
// when the folder at `real` is one of the area's folders or lies in one.
using Lesebereich = std::function<bool(const std::string& real, Lesezweck zweck, bool ordner)>;
void set_lesebereich(Lesebereich judge);
// The judge in force (none: every regular file may be read).
Lesebereich lesebereich();

// The error a file outside the read area gives: EPERM. A built-in answers
// a script as for a file that is not there where the place lies outside the
// area (lesetor_ort_erlaubt), so that nothing there shows whether it exists.
inline constexpr int kAusserhalbDesLesebereichs = EPERM;

// Opens `path` for reading through the gate: nullptr with ec set when it is
// no regular file (EISDIR, EACCES), is hidden or lies outside the read area
// (kAusserhalbDesLesebereichs, also for a link that leads out of the read
// root the path names). `real`, when given, gets the path the kernel opened.
FILE* lesetor_oeffnen(const std::filesystem::path& path, Lesezweck zweck, std::error_code& ec,
                      std::string* real = nullptr);

// Reads a whole file through the gate, bounded as read_file_bounded is.
std::optional<std::string> lesetor_lesen(const std::filesystem::path& path, Lesezweck zweck, size_t limit,
                                         std::error_code& ec);

// The gate's judgement of a path without reading it (a folder or a file of
// the picture tree that is about to be taken): resolved as the kernel would.
bool lesetor_erlaubt(const std::string& path, Lesezweck zweck);

// The name under which a file opened through the gate is opened again by a
// reader that takes names only: the same file, whatever happens to the path.
inline std::string geoeffnet_als(FILE* file) { return "/proc/self/fd/" + std::to_string(fileno(file)); }

// True when `path` names a place of the read area for `zweck`, resolved as
// an open through the gate would resolve it: a file the gate would read or
// refuse only for its kind (a folder, a special file), a folder of the
// area, or a name that is not there below such a folder (with no hidden
// name on the way). Outside the read area a path tells nothing, whether
// something is there or not. Without a judge every place is.
bool lesetor_ort_erlaubt(const std::string& path, Lesezweck zweck);

// A file opened through the gate for as long as the object lives; readers
// that take names only read it by name(), never by its path again.
class Lesetordatei {
public:
    Lesetordatei() = default;
    Lesetordatei(const std::filesystem::path& path, Lesezweck zweck);
    ~Lesetordatei();
    Lesetordatei(Lesetordatei&& other) noexcept;
    Lesetordatei& operator=(Lesetordatei&& other) noexcept;

    explicit operator bool() const { return file_ != nullptr; }
    // Why the open failed (as lesetor_oeffnen sets it).
    const std::error_code& fehler() const { return ec_; }
    std::string name() const { return file_ != nullptr ? geoeffnet_als(file_) : std::string(); }

private:
    FILE* file_ = nullptr;
    std::error_code ec_;
};

}  // namespace galvora
