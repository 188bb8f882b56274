#include "generation/output_record.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>
#include <unordered_set>
#include <utility>

#include "foundation/bounded_read.h"
#include "foundation/file_helpers.h"
#include "foundation/output_file.h"
#include "foundation/read_gate.h"
#include "foundation/stop_check.h"
#include "generation/file_start.h"
#include "generation/output_paths.h"
#include "generation/run_port.h"
#include "generation/run_state.h"
#include "generation/run_texts.h"
#include "image/picture_type.h"
#include "platform/trash.h"
#include "platform/user_folders.h"

namespace galvora {

namespace fs = std::filesystem;

namespace {

constexpr char kRecordHeader[] = "# Galvora: the files this program wrote into this folder\n";
// Written by versions that took a folder of an earlier gallery over without
// asking; this one writes the second line, once the user has given the word.
constexpr char kEarlierGallery[] = "# with files of an earlier gallery";
constexpr char kEarlierGalleryTakenOver[] = "# with files of an earlier gallery, taken over at the user's word";
constexpr char kRecordRewrite[] = ".galvora-record.new";
// The lines that prove what the record says, each with the name it is about
// last. "#= <inode> <size> <last-write time in ns> <name>": the identity of
// the file `name` as the program left it, after the line that names it (a
// reader that knows no proofs takes the name alone). "#/ <inode> <name>": a
// folder the program made. "#~ <inode> <size> <time> <name>": a file of an
// earlier gallery the user's word was given for. "#! <inode> <size> <time>
// <name>": written by versions that noted the copy an append put in the place
// of `name` (bytes not of the program's making); it proves nothing, and is
// read as a comment. "#* <inode> <birth time in ns> <name>": the moment the
// folder `name` the program made was made, after its "#/" line (a version
// that knows no such line takes it as a comment and the folder by its inode).
constexpr char kBeleg[] = "#= ";
constexpr char kGemachterOrdner[] = "#/ ";
constexpr char kOrdnerGeboren[] = "#* ";
constexpr char kUebernommen[] = "#~ ";
constexpr char kFremdeBytes[] = "#! ";
// The identities of a name that count: its file before the run's last write
// and after it.
constexpr size_t kBelegeJeName = 2;
// "# <kind> made with <fingerprint>": what the files of a kind were made with.
constexpr char kMadeWith[] = " made with ";
constexpr char kGemischt[] = "?";
constexpr int kDeepestClean = 64;  // recorded folders within recorded folders

std::string kanonisch(const std::string& path) {
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : std::string();
}

std::string normal(const std::string& path) { return fs::path(path).lexically_normal().string(); }

// The path without a trailing "/" (but "/" itself), as the output root of
// the files a run writes is kept (output_file.h).
std::string ohne_schluss(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

bool liegt_in(const std::string& canonical, const std::string& root) {
    if (root.empty()) return false;
    if (canonical == root) return true;
    return canonical.size() > root.size() && canonical.compare(0, root.size(), root) == 0 &&
           (root.back() == '/' || canonical[root.size()] == '/');
}

// A control character: a byte below 32, DEL, or a C1 control (U+0080 to
// U+009F, two bytes in UTF-8 starting at `i`).
size_t steuerzeichen_bei(const std::string& text, size_t i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7F) return 1;
    if (c == 0xC2 && i + 1 < text.size()) {
        const auto next = static_cast<unsigned char>(text[i + 1]);
        if (next >= 0x80 && next <= 0x9F) return 2;
    }
    return 0;
}

// One name a line; a name may hold any byte but "/" and NUL, so the escape
// character and every control character (the line breaks among them) are
// written as %XX: a line of the record holds none. So is a leading "#",
// which would make the line a comment (every version wrote "%" as "%25", so
// "%23" in a record of an earlier version means what it meant there).
std::string zeile(const std::string& name) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string line;
    for (size_t i = 0; i < name.size(); ++i) {
        size_t n = steuerzeichen_bei(name, i);
        if (n == 0 && name[i] != '%' && !(i == 0 && name[i] == '#')) {
            line += name[i];
            continue;
        }
        for (size_t k = 0; k < std::max<size_t>(n, 1); ++k) {
            const auto c = static_cast<unsigned char>(name[i + k]);
            line += '%';
            line += kHex[c >> 4];
            line += kHex[c & 0x0F];
        }
        i += std::max<size_t>(n, 1) - 1;
    }
    return line + '\n';
}

int hexziffer(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The name a line of the record gives, or none when the line is no line this
// program writes: a record names plain names of its own folder only. A
// control character in the line, or a name that is a path ("/", an absolute
// one among them), "." or ".." or holds a NUL, makes the line, and with it
// the record, foreign. The name is judged as the file system would take it,
// after the escapes: "..%2F..%2Fkeep.txt" is a path too.
std::optional<std::string> name_aus_zeile(const std::string& line) {
    std::string name;
    for (size_t i = 0; i < line.size(); ++i) {
        if (steuerzeichen_bei(line, i) != 0) return std::nullopt;
        if (line[i] == '%' && i + 2 < line.size() && hexziffer(line[i + 1]) >= 0 && hexziffer(line[i + 2]) >= 0) {
            name += static_cast<char>(hexziffer(line[i + 1]) * 16 + hexziffer(line[i + 2]));
            i += 2;
        } else {
            name += line[i];
        }
    }
    if (name.empty() || name == "." || name == ".." || name.find_first_of(std::string("/\0", 2)) != std::string::npos)
        return std::nullopt;
    return name;
}

bool alles_schreiben(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Writes the record over the one there, in place: on a full disk no file can
// be made beside it, but the blocks a record gives up by its truncation take
// the new text, which is never longer (names only leave a record at the
// run's end). A write cut short leaves an unfinished last line, which the
// reader passes over, so a record never names what the program did not write.
bool an_ort_schreiben(int dir_fd, const std::string& text) {
    const int fd = ::openat(dir_fd, kOutputRecordName, O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1 && ::ftruncate(fd, 0) == 0 &&
              alles_schreiben(fd, text);
    ok = ::close(fd) == 0 && ok;
    return ok;
}

// The record's lines of what its files were made with.
std::string herstellungszeilen(const std::map<std::string, std::string>& hergestellt) {
    std::string lines;
    for (const auto& [art, merkmal] : hergestellt) lines += "# " + art + kMadeWith + merkmal + "\n";
    return lines;
}

// Writes the record of the folder anew and puts it in place in one step. The
// new record is a file made afresh: one left under its name (perhaps a second
// name of a file elsewhere) is taken away, never written into. Where no file
// can be made (a full disk), the record is written over in place, so that it
// does not keep the names of files that never took their place.
bool neu_schreiben(int dir_fd, const std::string& text) {
    ::unlinkat(dir_fd, kRecordRewrite, 0);
    const int fd = ::openat(dir_fd, kRecordRewrite, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) {
        const bool ok = alles_schreiben(fd, text);
        if (::close(fd) == 0 && ok && ::renameat(dir_fd, kRecordRewrite, dir_fd, kOutputRecordName) == 0)
            return true;
        ::unlinkat(dir_fd, kRecordRewrite, 0);
    }
    const int err = errno;
    if ((err == ENOSPC || err == EDQUOT) && an_ort_schreiben(dir_fd, text)) return true;
    errno = err != 0 ? err : EIO;
    return false;
}

// The kind of file for taking over a file of an earlier gallery: text, or
// the picture type the first bytes show (binary without a type is "other").
int art(const std::string& path) {
    const std::optional<std::string> bytes = dateianfang(path);
    if (!bytes) return -2;
    if (!anfang_ist_binaer(*bytes)) return -1;
    return static_cast<int>(guess_file_type(*bytes));
}

// How many files of the folder `names` leaves out: entries that are neither
// folders nor hidden (the program's own record and temporaries among them),
// so the files a run could take the place of.
template <typename Names>
size_t ungenannte_dateien(const std::string& folder, const Names& names) {
    size_t count = 0;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        const std::string n = entry.path().filename().string();
        std::error_code type_ec;
        if (!versteckter_name(n) && !entry.is_directory(type_ec) && names.count(n) == 0) ++count;
    }
    return count;
}

Dateikennung kennung(const struct stat& st) {
    return {static_cast<uint64_t>(st.st_ino), static_cast<int64_t>(st.st_size),
            static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

// The identity of the regular file at path (a link is none), if it is one.
std::optional<Dateikennung> kennung_von(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return kennung(st);
}

// True when the file is one the proofs of its name identify.
bool belegt_durch(const std::vector<Dateikennung>& proofs, const std::optional<Dateikennung>& now) {
    return now && std::find(proofs.begin(), proofs.end(), *now) != proofs.end();
}

void beleg_anfuegen(std::vector<Dateikennung>& proofs, const Dateikennung& proof) {
    proofs.push_back(proof);
    if (proofs.size() > kBelegeJeName) proofs.erase(proofs.begin(), proofs.end() - kBelegeJeName);
}

// The name as the record writes it, without the line's end.
std::string geschrieben(const std::string& name) {
    std::string line = zeile(name);
    line.pop_back();
    return line;
}

std::string kennungszeile(const char* prefix, const Dateikennung& k, const std::string& name) {
    return prefix + std::to_string(k.inode) + " " + std::to_string(k.groesse) + " " + std::to_string(k.geaendert_ns) +
           " " + geschrieben(name) + "\n";
}

std::string ordnerzeilen(const Ordnerkennung& made, const std::string& name) {
    std::string lines = kGemachterOrdner + std::to_string(made.inode) + " " + geschrieben(name) + "\n";
    if (made.geboren_ns)
        lines += kOrdnerGeboren + std::to_string(made.inode) + " " + std::to_string(*made.geboren_ns) + " " +
                 geschrieben(name) + "\n";
    return lines;
}

// The identity of the folder `path` names (below `dir_fd`, or AT_FDCWD), if
// it is one (a link is none).
std::optional<Ordnerkennung> ordnerkennung_von(int dir_fd, const std::string& path) {
    struct statx stx {};
    if (::statx(dir_fd, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_TYPE | STATX_INO | STATX_BTIME, &stx) != 0 ||
        !S_ISDIR(stx.stx_mode))
        return std::nullopt;
    Ordnerkennung made{static_cast<uint64_t>(stx.stx_ino), std::nullopt};
    if ((stx.stx_mask & STATX_BTIME) != 0)
        made.geboren_ns = static_cast<int64_t>(stx.stx_btime.tv_sec) * 1000000000 + stx.stx_btime.tv_nsec;
    return made;
}

// True when the folder `path` names (below `dir_fd`, or AT_FDCWD) is the one
// `noted` identifies: its inode, and the moment it was made where the record
// noted one. Where it noted none (an older Galvora's record, a file system
// that does not tell it), the folder must hold a record of its own, as every
// folder the program makes does from its first moment: a folder made anew
// in its place (`rmdir d; mkdir d` gives the same inode on many file
// systems) holds none.
bool ist_der_ordner(const Ordnerkennung& noted, int dir_fd, const std::string& path) {
    const std::optional<Ordnerkennung> now = ordnerkennung_von(dir_fd, path);
    if (!now || now->inode != noted.inode) return false;
    if (noted.geboren_ns) return now->geboren_ns == noted.geboren_ns;
    struct stat st {};
    return ::fstatat(dir_fd, (path + "/" + kOutputRecordName).c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISREG(st.st_mode);
}

// Reads a number in decimal digits (with a "-" before them for a time before
// 1970) and the blank after it from the front of `rest`.
template <typename Number>
bool zahl_lesen(std::string_view& rest, Number& value) {
    const size_t end = rest.find(' ');
    if (end == std::string_view::npos) return false;
    const std::string_view digits = rest.substr(0, end);
    const auto [last, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || last != digits.data() + digits.size()) return false;
    rest.remove_prefix(end + 1);
    return true;
}

// The identity and name of a line of kBeleg or kUebernommen (after its
// prefix); none when it is no line this program writes.
std::optional<std::pair<Dateikennung, std::string>> kennung_aus_zeile(std::string_view rest) {
    Dateikennung k;
    if (!zahl_lesen(rest, k.inode) || !zahl_lesen(rest, k.groesse) || !zahl_lesen(rest, k.geaendert_ns))
        return std::nullopt;
    std::optional<std::string> name = name_aus_zeile(std::string(rest));
    if (!name) return std::nullopt;
    return std::make_pair(k, std::move(*name));
}

bool ist_heimat_oder_darueber(const std::string& canonical) {
    const fs::path home = guarded_home_folder();
    if (home.empty()) return false;
    const std::string h = kanonisch(home.string());
    return !h.empty() && liegt_in(h, canonical);
}

}  // namespace

Ausgabeaufzeichnung::~Ausgabeaufzeichnung() {
    const std::lock_guard lock(mutex_);
    tuer_schliessen();
}

void Ausgabeaufzeichnung::tuer_oeffnen(const std::string& root) {
    if (vorige_tuer_) {
        set_output_root(root);
        return;
    }
    ReplaceGuard before = set_replace_guard([this](const std::string& target, const std::string& new_file,
                                                   GuardStep step) { return tuer(target, new_file, step); });
    vorige_tuer_.emplace(std::move(before), set_output_root(root));
}

void Ausgabeaufzeichnung::tuer_schliessen() {
    if (!vorige_tuer_) return;
    set_replace_guard(std::move(vorige_tuer_->first));
    set_output_root(vorige_tuer_->second);
    vorige_tuer_.reset();
}

int Ausgabeaufzeichnung::tuer(const std::string& target, const std::string& new_file, GuardStep step) {
    const int refused = schutz_.pruefen(target, new_file, step, [&] { return stand(target) == Stand::eigen; });
    return refused != 0 ? refused : zulassen(target, new_file, step);
}

void Ausgabeaufzeichnung::beginnen(const std::string& root, const std::vector<std::string>& folders,
                                   const std::vector<std::string>& file_folders, bool gallery_shaped,
                                   bool uebernahme) {
    const std::lock_guard lock(mutex_);
    if (!root.empty()) tuer_oeffnen(root);
    papierkorbfehler_ = 0;
    ordner_.clear();
    eingerichtet_.clear();
    laufordner_.clear();
    herkunft_.clear();
    diesmal_.clear();
    wort_fuer_.clear();
    aktiv_ = !root.empty();
    galerieform_ = gallery_shaped;
    uebernahme_ = uebernahme;
    wurzel_ = kanonisch(root);
    if (wurzel_.empty()) wurzel_ = normal(root);
    wurzel_pfad_ = ohne_schluss(root);
    gemacht_.clear();
    // The start routine made the root for this run.
    if (job_.ausgabe_gemacht) gemacht_.insert(wurzel_pfad_);
    eingerichtet_.insert(normal(root));
    eingerichtet_.insert(wurzel_);
    for (const std::string& f : folders) {
        eingerichtet_.insert(normal(f));
        if (const std::string c = kanonisch(f); !c.empty()) eingerichtet_.insert(c);
    }
    for (const std::string& f : file_folders)
        if (const std::string c = kanonisch(f); !c.empty()) laufordner_.insert(c);
    if (!uebernahme_) return;
    // The word holds for the folders' files the run keeps as they are too:
    // their records say so at the run's end, so the next run need not ask
    // while they are those files.
    // It covers the files the run asked it for: those of the folders that
    // hold an earlier gallery and whose records do not say that the word was
    // given in a run before (a record that says so may have come from
    // elsewhere, and its folder's files were not counted in the question).
    for (const std::string& folder : laufordner_) {
        Ordner& state = ordner(folder);
        if (!fruehere_galerie(folder, state) || state.vorgaenger == Vorgaenger::zugestimmt) continue;
        // A record of the program's that went bad goes to the trash, and the
        // folder is one without a record from now on. One the trash does not
        // take stays as it is: nothing is recorded over it, and the folder's
        // files are not taken over.
        if (state.fremd) {
            if (!in_den_papierkorb(folder + "/" + kOutputRecordName, "InfTrashedForeignRecord")) {
                state.bleibt = true;
                ++papierkorbfehler_;
                continue;
            }
            state = Ordner{};
        }
        wort_festhalten(folder, state);
        wort_fuer_.insert(folder);
    }
    // So does a folder in the place of a record, which no record could
    // replace; the folder's record is read anew (none) when it is asked for.
    for (const std::string& folder : ordner_statt_aufzeichnung()) {
        if (!in_den_papierkorb(folder + "/" + kOutputRecordName, "InfTrashedForeignRecord")) {
            ++papierkorbfehler_;
            continue;
        }
        ordner_.erase(folder);
        wort_fuer_.insert(folder);
    }
}

void Ausgabeaufzeichnung::beenden() {
    const std::lock_guard lock(mutex_);
    // The names came in the order their files were finished, which the
    // worker threads decide: sorted, the record names the same files for the
    // same gallery however it was made.
    // A name whose file never took its place (a stopped run) or has gone
    // since leaves the record with it; a file keeps the one identity it has
    // now where that is the program's, and the last the program gave it
    // where it is not.
    for (auto& [folder, state] : ordner_) {
        // A record that is there also takes what its files were made with.
        if (!state.ergaenzt && !(state.hergestellt_ergaenzt && state.hatte_aufzeichnung)) continue;
        const int dir_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (dir_fd < 0) continue;
        for (auto it = state.namen.begin(); it != state.namen.end();) {
            struct stat st {};
            if (::fstatat(dir_fd, it->first.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
                if (errno == ENOENT) {
                    state.fremde_bytes.erase(it->first);
                    it = state.namen.erase(it);
                    continue;
                }
                st.st_mode = 0;
            }
            const std::optional<Dateikennung> now =
                S_ISREG(st.st_mode) ? std::optional<Dateikennung>(kennung(st)) : std::nullopt;
            std::vector<Dateikennung>& proofs = it->second;
            const Stand stand = stand_von(state, it->first, now);
            const bool ours = stand == Stand::eigen;
            // A file of bytes not the program's making is noted while it is
            // the one the program put there.
            if (stand != Stand::fremde_bytes) state.fremde_bytes.erase(it->first);
            // A file that changed since keeps the last identity the program
            // gave it, which proves nothing of it now but tells its name from
            // one an older Galvora wrote without any.
            if (ours) {
                proofs.assign(1, *now);
            } else if (proofs.size() > 1) {
                proofs.erase(proofs.begin(), proofs.end() - 1);
            }
            ++it;
        }
        for (auto it = state.unterordner.begin(); it != state.unterordner.end();)
            it = ist_der_ordner(it->second, dir_fd, it->first) ? std::next(it) : state.unterordner.erase(it);
        for (auto it = state.uebernommen.begin(); it != state.uebernommen.end();) {
            struct stat st {};
            const bool there = state.namen.count(it->first) == 0 &&
                               ::fstatat(dir_fd, it->first.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                               S_ISREG(st.st_mode) && kennung(st) == it->second;
            it = there ? std::next(it) : state.uebernommen.erase(it);
        }
        neu_schreiben(dir_fd, inhalt(state));
        ::close(dir_fd);
    }
    aktiv_ = false;
    ordner_.clear();
    eingerichtet_.clear();
    herkunft_.clear();
    diesmal_.clear();
    schutz_.vergessen();
    tuer_schliessen();
}

bool Ausgabeaufzeichnung::aktiv() const {
    const std::lock_guard lock(mutex_);
    return aktiv_;
}

void Ausgabeaufzeichnung::ordner_einrichten(const std::string& folder) {
    const std::lock_guard lock(mutex_);
    if (!aktiv_) return;
    eingerichtet_.insert(normal(folder));
    const std::vector<std::string> steps = weg(folder);
    const std::string c = kanonisch(folder);
    if (c.empty()) {
        // Made later, and set up again then: the folders on its way that are
        // not there yet are the run's to make.
        for (const std::string& step : steps) {
            struct stat st {};
            if (::lstat(step.c_str(), &st) != 0 && errno == ENOENT) gemacht_.insert(step);
        }
        return;
    }
    eingerichtet_.insert(c);
    for (const std::string& step : steps) {
        if (gemacht_.count(step) != 0) {
            if (aufzeichnung_beginnen(step)) gemacht_.erase(step);
            continue;
        }
        // A folder the run sets up, or one on its way, that was there before
        // (an older Galvora made it and named none): the run's own from now
        // on, named in the record above as one the program made, so that a
        // later clean-up takes it once the run no longer sets it up. Never a
        // folder that holds originals or the home.
        const std::string canonical = aufgeloest(step);
        if (step == wurzel_pfad_ || canonical.empty() || canonical == wurzel_ || !liegt_in(canonical, wurzel_))
            continue;
        Ordner& state = ordner(canonical);
        if (!state.nennbar)
            state.nennbar = !ist_heimat_oder_darueber(canonical) && !haelt_originale(canonical, job_);
        const std::optional<Ordnerkennung> made = ordnerkennung_von(AT_FDCWD, canonical);
        if (!*state.nennbar || !made) continue;
        // Named so, it takes the folders below it into a record of its own.
        if (oben_nennen(step, *made)) state.bewiesen = true;
    }
}

std::vector<std::string> Ausgabeaufzeichnung::weg(const std::string& folder) const {
    const std::string path = ohne_schluss(folder);
    const std::string prefix = wurzel_pfad_ == "/" ? "/" : wurzel_pfad_ + "/";
    if (path != wurzel_pfad_ && !path.starts_with(prefix)) return {};
    std::vector<std::string> steps{wurzel_pfad_};
    if (path == wurzel_pfad_) return steps;
    std::string step = wurzel_pfad_;
    for (const fs::path& part : fs::path(path.substr(prefix.size()))) {
        if (part.empty() || part == ".") continue;
        if (part == "..") return {};
        step += (step == "/" ? "" : "/") + part.string();
        steps.push_back(step);
    }
    return steps;
}

bool Ausgabeaufzeichnung::aufzeichnung_beginnen(const std::string& folder) {
    const std::string canonical = aufgeloest(folder);
    if (canonical.empty()) return false;  // not made yet
    if (!liegt_in(canonical, wurzel_)) return true;
    const std::optional<Ordnerkennung> made = ordnerkennung_von(AT_FDCWD, canonical);
    if (!made) return false;
    // The record of the folder above names it as one the program made (the
    // root's lies outside the gallery).
    if (const std::string path = ohne_schluss(folder); path != wurzel_pfad_) oben_nennen(path, *made);
    Ordner& state = ordner(canonical);
    state.bewiesen = true;
    // A record there already (a picture made ahead on a worker wrote the
    // first name), or one that is not the program's, which stays until the
    // run records a name there.
    if (state.hatte_aufzeichnung || state.fremd || state.ergaenzt) return true;
    // Opened as the kernel reaches it beneath the root: never through a link.
    const int dir_fd = open_folder_for_writing(folder);
    if (dir_fd < 0) return true;
    const int fd = ::openat(dir_fd, kOutputRecordName, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) {
        bool ok = alles_schreiben(fd, inhalt(state));
        ok = ::close(fd) == 0 && ok;
        // A head cut short would swallow the first name appended to it.
        if (ok) {
            state.nur_kopf = true;
        } else {
            ::unlinkat(dir_fd, kOutputRecordName, 0);
        }
    }
    ::close(dir_fd);
    return true;
}

bool Ausgabeaufzeichnung::oben_nennen(const std::string& path, const Ordnerkennung& made) {
    // A folder with a record, or one the run sets up, but none of the user's
    // own that the gallery's folders lie in (the base folder as the root, a
    // folder on the way) gets a record for that alone.
    const std::string above = folder_of(path);
    const std::string above_canonical = aufgeloest(above);
    if (above_canonical.empty() || !liegt_in(above_canonical, wurzel_)) return false;
    Ordner& oben = ordner(above_canonical);
    if (!oben.hatte_aufzeichnung && !oben.bewiesen && !oben.ergaenzt) {
        if (!oben.eintragbar)
            oben.eintragbar = eingerichtet(above_canonical) && !ist_heimat_oder_darueber(above_canonical) &&
                              !haelt_originale(above_canonical, job_);
        if (!*oben.eintragbar) return false;
    }
    const std::string name = name_of(path);
    // Named already with all the file system tells of it; one named by its
    // inode alone (an older Galvora's record) is named anew with the moment
    // it was made.
    if (const auto found = oben.unterordner.find(name); found != oben.unterordner.end() && found->second == made)
        return true;
    return eintragen(above, above_canonical, oben, ordnerzeilen(made, name),
                     [&](Ordner& s) { s.unterordner[name] = made; });
}

Ausgabeaufzeichnung::Ordner& Ausgabeaufzeichnung::ordner(const std::string& canonical) {
    auto found = ordner_.find(canonical);
    if (found != ordner_.end()) return found->second;
    Ordner& state = ordner_[canonical];
    lesen_und_pruefen(canonical, state, &port_);
    return state;
}

namespace {

// A record is read in pieces, a line at a time, so that what it costs is
// what the run keeps of it: the names of files and folders that are there
// (their proofs, the word given for them) and the few lines of what the
// files were made with. A line naming nothing in the folder costs nothing,
// however many such lines a record holds (one that came with a merged
// download, millions of names long).
constexpr size_t kLesestueck = size_t{64} << 10;
// The longest line the program writes is a proof: its prefix, three numbers
// and a name of at most 255 bytes, each written as %XX at worst. A longer
// line is none of the program's.
constexpr size_t kLaengsteZeile = 4096;
// Far more kinds of files than the program makes in one folder.
constexpr size_t kMeisteArten = 64;

// How the reading of a record ended.
enum class Leseende {
    ende,        // read to its end
    angehalten,  // the reader of the lines stopped it
    zu_lang,     // a line longer than any the program writes
    unlesbar,    // larger than the program's own files may be, a read error, a stop
};

// Reads the record in `file` (of `size` bytes when it was opened) a line at a
// time, in pieces, so that it costs the longest line the program writes,
// whatever the file holds: `line` gets each line without its end and returns
// false to stop there. A line longer than any the program writes ends the
// reading, or is passed over with `pass_long_lines`. A last line without its
// end is a write cut short (a full disk): the name in it may be only the
// start of one, and is passed over.
template <typename Line>
Leseende zeilen_lesen(std::FILE* file, uint64_t size, bool pass_long_lines, Line line) {
    std::string piece(static_cast<size_t>(std::min<uint64_t>(kLesestueck, size + 1)), '\0');
    // The start of a line the last piece cut, and whether the rest of a
    // long line is still to be passed over.
    std::string rest;
    bool passing = false;
    uint64_t total = 0;
    for (;;) {
        if (stop_requested()) return Leseende::unlesbar;
        const size_t got = std::fread(piece.data(), 1, piece.size(), file);
        total += got;
        // A record that grows while it is read is held to the limit too.
        if (total > kComponentFileLimit) return Leseende::unlesbar;
        std::string_view text(piece.data(), got);
        while (!text.empty()) {
            const size_t end = text.find('\n');
            const bool whole = end != std::string_view::npos;
            const std::string_view part = text.substr(0, end);
            text.remove_prefix(whole ? end + 1 : text.size());
            if (passing) {
                passing = !whole;
                continue;
            }
            if (rest.size() + part.size() > kLaengsteZeile) {
                if (!pass_long_lines) return Leseende::zu_lang;
                rest.clear();
                passing = !whole;
                continue;
            }
            if (!whole) {
                rest.append(part);
                break;
            }
            std::string_view complete = part;
            if (!rest.empty()) {
                rest.append(part);
                complete = rest;
            }
            if (!line(complete)) return Leseende::angehalten;
            rest.clear();
        }
        if (got < piece.size()) break;
    }
    return std::ferror(file) != 0 ? Leseende::unlesbar : Leseende::ende;
}

// Whether a name of the record names something in its folder (a file, a
// folder, a link: anything that is there), asked once for the lines of one
// name in a row, as the program writes them. A record of more names than a
// gallery's folder holds has the folder listed once instead of each name
// looked up, which would take minutes for millions of names.
class Vorhanden {
public:
    explicit Vorhanden(const std::string& folder)
        : dir_fd_(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)) {}
    ~Vorhanden() {
        if (dir_fd_ >= 0) ::close(dir_fd_);
    }
    Vorhanden(const Vorhanden&) = delete;
    Vorhanden& operator=(const Vorhanden&) = delete;

    bool operator()(const std::string& name) {
        if (dir_fd_ < 0) return true;  // what is there is not known: every name counts
        if (name == last_) return last_there_;
        last_ = name;
        if (!liste_ && ++gefragt_ > kEinzelnGefragt) liste_ = auflisten();
        if (liste_) {
            last_there_ = liste_->count(name) != 0;
        } else {
            struct stat st {};
            last_there_ = ::fstatat(dir_fd_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 ||
                          (errno != ENOENT && errno != ENAMETOOLONG);
        }
        return last_there_;
    }

private:
    static constexpr size_t kEinzelnGefragt = 64;

    // The names in the folder; none when it cannot be listed (then each
    // name is looked up).
    std::optional<std::unordered_set<std::string>> auflisten() const {
        const int fd = ::openat(dir_fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        DIR* dir = fd >= 0 ? ::fdopendir(fd) : nullptr;
        if (dir == nullptr) {
            if (fd >= 0) ::close(fd);
            return std::nullopt;
        }
        std::unordered_set<std::string> names;
        errno = 0;
        while (const dirent* entry = ::readdir(dir)) names.insert(entry->d_name);
        const bool complete = errno == 0;
        ::closedir(dir);
        if (!complete) return std::nullopt;
        return names;
    }

    int dir_fd_;
    std::string last_;
    bool last_there_ = false;
    size_t gefragt_ = 0;
    std::optional<std::unordered_set<std::string>> liste_;
};

}  // namespace

void Ausgabeaufzeichnung::lesen_und_pruefen(const std::string& canonical, Ordner& state, RunPort* melden,
                                            bool mit_namen) const {
    lesen(canonical, state, melden, mit_namen);
    state.verdorben = state.fremd && verdorben(canonical);
}

bool Ausgabeaufzeichnung::verdorben(const std::string& canonical) const {
    if (canonical != wurzel_ && liegt_in(canonical, wurzel_)) {
        Ordner oben;
        lesen(folder_of(canonical), oben, nullptr);
        if (belegt(canonical, Ordner{}, oben)) return true;
    }
    // The record's own proofs, read past its bad line: one that identifies
    // a file there shows the program wrote the record. A link or another
    // entry in the record's place proves nothing.
    const std::string path = canonical + "/" + kOutputRecordName;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    // Bounded as the record's first read is: a record past the program's
    // own files' size names nothing.
    std::FILE* file = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= 0 &&
                              static_cast<uint64_t>(st.st_size) <= kComponentFileLimit
                          ? ::fdopen(fd, "r")
                          : nullptr;
    if (file == nullptr) {
        ::close(fd);
        return false;
    }
    // Read as the record's first read is, passing over the lines that are
    // none of the program's (the one that made it foreign among them).
    bool proven = false;
    zeilen_lesen(file, static_cast<uint64_t>(st.st_size), true, [&](std::string_view line) {
        if (!line.starts_with(kBeleg)) return true;
        const auto entry = kennung_aus_zeile(line.substr(std::strlen(kBeleg)));
        proven = entry && kennung_von(canonical + "/" + entry->second) == entry->first;
        return !proven;
    });
    std::fclose(file);
    return proven;
}

void Ausgabeaufzeichnung::lesen(const std::string& canonical, Ordner& state, RunPort* melden, bool mit_namen) {
    const std::string path = canonical + "/" + kOutputRecordName;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return;
    // Not a record of ours: it may name files anywhere, or be no file at all
    // (a link, a folder). Nothing it names is removed or replaced, and the
    // folder counts as one without a record.
    auto foreign = [&](const char* why) {
        if (melden != nullptr) melden->log_line(lauftext(why, {path}));
        state = Ordner{};
        state.fremd = true;
    };
    // A record that cannot be read to its end (larger than the program's own
    // files may be, a read error, a stop) names nothing.
    auto unread = [&] {
        state = Ordner{};
        state.hatte_aufzeichnung = true;
    };
    if (S_ISLNK(st.st_mode)) return foreign("InfRecordLink");
    if (!S_ISREG(st.st_mode)) return foreign("InfRecordNoFile");
    state.hatte_aufzeichnung = true;
    std::error_code ec;
    FILE* file = open_regular_file(path, ec);
    if (file == nullptr) return;
    const std::unique_ptr<FILE, int (*)(FILE*)> closing(file, &std::fclose);
    if (::fstat(fileno(file), &st) != 0 || st.st_size < 0 ||
        static_cast<uint64_t>(st.st_size) > kComponentFileLimit)
        return unread();
    Vorhanden da(canonical);
    // One line of the record; false when it makes the record foreign.
    auto zeile_lesen = [&](std::string_view line) {
        if (line.starts_with(kBeleg) || line.starts_with(kUebernommen) || line.starts_with(kFremdeBytes)) {
            static_assert(sizeof kBeleg == sizeof kUebernommen && sizeof kBeleg == sizeof kFremdeBytes);
            auto entry = kennung_aus_zeile(line.substr(std::strlen(kBeleg)));
            if (!entry) return false;
            if (!mit_namen || !da(entry->second)) return true;
            // A copy an earlier run put in a name's place is one without
            // proof: in place, the program writes only over its own bytes
            // and over a copy of this run's (whose original lies whole in
            // the trash), never over one the user may have kept.
            if (line.starts_with(kBeleg)) {
                beleg_anfuegen(state.namen[entry->second], entry->first);
            } else if (line.starts_with(kUebernommen)) {
                state.uebernommen[entry->second] = entry->first;
            }
            return true;
        }
        if (line.starts_with(kGemachterOrdner) || line.starts_with(kOrdnerGeboren)) {
            static_assert(sizeof kGemachterOrdner == sizeof kOrdnerGeboren);
            const bool geboren = line.starts_with(kOrdnerGeboren);
            std::string_view rest = line.substr(std::strlen(kGemachterOrdner));
            Ordnerkennung made;
            int64_t birth = 0;
            std::optional<std::string> name;
            if (!zahl_lesen(rest, made.inode) || (geboren && !zahl_lesen(rest, birth)) ||
                !(name = name_aus_zeile(std::string(rest))))
                return false;
            if (!mit_namen || !da(*name)) return true;
            // The moment a folder was made comes after the line that names
            // it by its inode, and holds for that inode.
            Ordnerkennung& noted = state.unterordner[*name];
            if (geboren) {
                made.geboren_ns = birth;
            } else if (noted.inode == made.inode) {
                made.geboren_ns = noted.geboren_ns;
            }
            noted = made;
            return true;
        }
        if (line == kEarlierGallery) state.vorgaenger = Vorgaenger::ungefragt;
        if (line == kEarlierGalleryTakenOver) state.vorgaenger = Vorgaenger::zugestimmt;
        if (const size_t made = line.find(kMadeWith); line.starts_with("# ") && made != std::string_view::npos) {
            std::string art(line.substr(2, made - 2));
            if (state.hergestellt.size() < kMeisteArten || state.hergestellt.count(art) != 0)
                state.hergestellt[std::move(art)] = line.substr(made + std::strlen(kMadeWith));
        }
        if (line.empty() || line.front() == '#') return true;
        std::optional<std::string> name = name_aus_zeile(std::string(line));
        if (!name) return false;
        if (mit_namen && da(*name)) state.namen[std::move(*name)];
        return true;
    };
    switch (zeilen_lesen(file, static_cast<uint64_t>(st.st_size), false, zeile_lesen)) {
        case Leseende::ende: return;
        case Leseende::unlesbar: return unread();
        case Leseende::angehalten:
        case Leseende::zu_lang: return foreign("InfRecordForeign");
    }
}

std::string Ausgabeaufzeichnung::inhalt(const Ordner& state) {
    std::string text = kopf(state.vorgaenger) + herstellungszeilen(state.hergestellt);
    for (const auto& [name, proof] : state.uebernommen) text += kennungszeile(kUebernommen, proof, name);
    for (const auto& [name, made] : state.unterordner) text += ordnerzeilen(made, name);
    for (const auto& [name, proofs] : state.namen) {
        text += zeile(name);
        for (const Dateikennung& proof : proofs) text += kennungszeile(kBeleg, proof, name);
    }
    return text;
}

std::string Ausgabeaufzeichnung::aufgeloest(const std::string& folder) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) return std::string();
    if (const auto found = aufloesungen_.find(folder);
        found != aufloesungen_.end() && found->second.device == st.st_dev && found->second.inode == st.st_ino)
        return found->second.canonical;
    std::string canonical = kanonisch(folder);
    if (canonical.empty()) {
        aufloesungen_.erase(folder);
    } else {
        aufloesungen_[folder] = Aufloesung{canonical, st.st_dev, st.st_ino};
    }
    return canonical;
}

bool Ausgabeaufzeichnung::belegt(const std::string& canonical, const Ordner& state, const Ordner& oben) {
    for (const auto& [name, proofs] : state.namen)
        if (!proofs.empty() && stand_von(state, name, kennung_von(canonical + "/" + name)) == Stand::eigen)
            return true;
    const auto made = oben.unterordner.find(name_of(canonical));
    return made != oben.unterordner.end() && ist_der_ordner(made->second, AT_FDCWD, canonical);
}

bool Ausgabeaufzeichnung::ordner_belegt(const std::string& canonical, Ordner& state) {
    if (state.bewiesen) return true;
    const std::string above = folder_of(canonical);
    Ordner outside;
    const Ordner& oben = canonical != wurzel_ && liegt_in(above, wurzel_) ? ordner(above) : outside;
    state.bewiesen = belegt(canonical, state, oben);
    return state.bewiesen;
}

bool Ausgabeaufzeichnung::ohne_beleg(const std::string& file) {
    const std::lock_guard lock(mutex_);
    if (!aktiv_) return false;
    const std::string canonical = aufgeloest(folder_of(file));
    if (canonical.empty() || !eingerichtet(canonical)) return false;
    const Ordner& state = ordner(canonical);
    const std::string name = name_of(file);
    const auto found = state.namen.find(name);
    return found != state.namen.end() && found->second.empty() && kennung_von(canonical + "/" + name).has_value();
}

Ausgabeaufzeichnung::Stand Ausgabeaufzeichnung::stand(const std::string& file) {
    const std::lock_guard lock(mutex_);
    const std::string canonical = aktiv_ ? aufgeloest(folder_of(file)) : kanonisch(folder_of(file));
    if (canonical.empty()) return Stand::ungenannt;
    const std::string name = name_of(file);
    if (!aktiv_) {
        Ordner state;
        lesen(canonical, state, nullptr);
        return stand_von(state, name, kennung_von(canonical + "/" + name));
    }
    return stand_von(ordner(canonical), name, kennung_von(canonical + "/" + name));
}

bool Ausgabeaufzeichnung::verzeichnet(const std::string& folder, const std::string& name) {
    return stand(folder + "/" + name) == Stand::eigen;
}

bool Ausgabeaufzeichnung::auf_platte_verzeichnet(const std::string& folder, const std::string& name) {
    const std::string canonical = kanonisch(folder);
    if (canonical.empty()) return false;
    Ordner state;
    lesen(canonical, state, nullptr);
    return stand_von(state, name, kennung_von(canonical + "/" + name)) == Stand::eigen;
}

std::set<std::string> Ausgabeaufzeichnung::auf_platte_namen(const std::string& folder) {
    const std::string canonical = kanonisch(folder);
    if (canonical.empty()) return {};
    Ordner state;
    lesen(canonical, state, nullptr);
    std::set<std::string> names;
    for (const auto& entry : state.namen) names.insert(entry.first);
    return names;
}

bool Ausgabeaufzeichnung::auf_platte_aufgezeichnet(const std::string& folder) {
    const std::string canonical = kanonisch(folder);
    if (canonical.empty()) return false;
    Ordner state;
    lesen(canonical, state, nullptr);
    Ordner oben;
    lesen(folder_of(canonical), oben, nullptr);
    return belegt(canonical, state, oben);
}

bool Ausgabeaufzeichnung::anders_hergestellt(const std::string& folder, const std::string& art,
                                             const std::string& merkmal, bool frueher_anders) {
    const std::lock_guard lock(mutex_);
    if (!aktiv_) return false;
    const std::string canonical = aufgeloest(folder);
    if (canonical.empty()) return false;  // no folder, so nothing made there yet
    Ordner& state = ordner(canonical);
    auto found = state.hergestellt.find(art);
    if (found == state.hergestellt.end() && frueher_anders && state.hatte_aufzeichnung) {
        // Its files stay made otherwise until the run confirms, as the
        // record says without the line.
        found = state.hergestellt.emplace(art, kGemischt).first;
    } else if (found == state.hergestellt.end()) {
        state.hergestellt[art] = merkmal;
        state.hergestellt_ergaenzt = true;
        return false;
    }
    if (found->second == merkmal) return false;
    state.neu_hergestellt[art] = merkmal;
    if (found->second != kGemischt) {
        // Said before the first file is made anew.
        found->second = kGemischt;
        const int dir_fd = open_folder_for_writing(folder);
        if (dir_fd >= 0) {
            neu_schreiben(dir_fd, inhalt(state));
            ::close(dir_fd);
        }
    }
    return true;
}

void Ausgabeaufzeichnung::herstellung_bestaetigen() {
    const std::lock_guard lock(mutex_);
    for (auto& [folder, state] : ordner_) {
        for (const auto& [art, merkmal] : state.neu_hergestellt) state.hergestellt[art] = merkmal;
        state.hergestellt_ergaenzt = state.hergestellt_ergaenzt || !state.neu_hergestellt.empty();
        state.neu_hergestellt.clear();
    }
}

bool Ausgabeaufzeichnung::eingerichtet(const std::string& canonical) const {
    return eingerichtet_.count(canonical) != 0;
}

bool Ausgabeaufzeichnung::darf_anlegen(const std::string& folder, const std::string& canonical) {
    if (eingerichtet_.count(normal(folder)) != 0 || eingerichtet(canonical)) return true;
    // A folder an earlier run made or wrote into (and so set up), as its
    // record proves.
    return ordner_belegt(canonical, ordner(canonical));
}

std::string Ausgabeaufzeichnung::kopf(Vorgaenger vorgaenger) {
    std::string head = kRecordHeader;
    if (vorgaenger == Vorgaenger::ungefragt) head += std::string(kEarlierGallery) + "\n";
    if (vorgaenger == Vorgaenger::zugestimmt) head += std::string(kEarlierGalleryTakenOver) + "\n";
    return head;
}

bool Ausgabeaufzeichnung::fruehere_galerie(const std::string& canonical, const Ordner& state) const {
    // A folder of the program's whose record went bad holds an earlier
    // gallery without a record, whatever the root looks like.
    if (!state.verdorben && state.vorgaenger == Vorgaenger::keine && (state.hatte_aufzeichnung || !galerieform_))
        return false;
    return !ist_heimat_oder_darueber(wurzel_) && !ist_heimat_oder_darueber(canonical) && !haelt_originale(canonical, job_);
}

bool Ausgabeaufzeichnung::ordner_uebernehmbar(const std::string& canonical, const Ordner& state) const {
    return ((uebernahme_ && wort_fuer_.count(canonical) != 0) || state.vorgaenger == Vorgaenger::zugestimmt) &&
           fruehere_galerie(canonical, state);
}

void Ausgabeaufzeichnung::wort_festhalten(const std::string& canonical, Ordner& state) const {
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(canonical, ec)) {
        const std::string name = entry.path().filename().string();
        if (versteckter_name(name) || state.namen.count(name) != 0) continue;
        if (const std::optional<Dateikennung> now = kennung_von(entry.path().string())) state.uebernommen[name] = *now;
    }
    if (state.uebernommen.empty()) return;
    state.vorgaenger = Vorgaenger::zugestimmt;
    state.ergaenzt = true;
}

std::vector<std::string> Ausgabeaufzeichnung::ordner_statt_aufzeichnung() const {
    // One look at each folder's record; a folder's path is resolved only
    // where a folder stands there.
    std::set<std::string> found;
    for (const std::string& folder : eingerichtet_) {
        struct stat st {};
        if (::lstat((folder + "/" + kOutputRecordName).c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) continue;
        if (const std::string canonical = kanonisch(folder); !canonical.empty() && liegt_in(canonical, wurzel_))
            found.insert(canonical);
    }
    return {found.begin(), found.end()};
}

size_t Ausgabeaufzeichnung::uebernehmbare_dateien() const {
    const std::lock_guard lock(mutex_);
    size_t count = ordner_statt_aufzeichnung().size();
    // A record is read whole for its names only where the run would take
    // over files: the question comes before every run.
    for (const std::string& folder : laufordner_) {
        Ordner state;
        lesen_und_pruefen(folder, state, nullptr, false);
        if (state.vorgaenger == Vorgaenger::zugestimmt || !fruehere_galerie(folder, state)) continue;
        Ordner named;
        lesen(folder, named, nullptr);
        count += ungenannte_dateien(folder, named.namen);
    }
    return count;
}

Ausgabeaufzeichnung::Uebernahmeweg Ausgabeaufzeichnung::uebernahmeweg(const std::string& canonical,
                                                                      const Ordner& state, const std::string& name,
                                                                      const Dateikennung& now,
                                                                      const std::string& target,
                                                                      const std::string& new_file) const {
    if (!fruehere_galerie(canonical, state)) return Uebernahmeweg::keiner;
    Uebernahmeweg weg = Uebernahmeweg::keiner;
    if (uebernahme_ && wort_fuer_.count(canonical) != 0) {
        weg = Uebernahmeweg::am_ort;
    } else if (state.vorgaenger == Vorgaenger::zugestimmt) {
        // The word was given in an earlier run, which it covered: a file it
        // was given for (while it is that file), or, where the record does not
        // say for which, any in a folder the run sets up, is taken over
        // without asking again, but through the trash, since it holds bytes
        // the program did not make.
        const auto given = state.uebernommen.find(name);
        if ((given != state.uebernommen.end() && given->second == now) || eingerichtet(canonical))
            weg = Uebernahmeweg::papierkorb;
    }
    if (weg == Uebernahmeweg::keiner || new_file.empty()) return weg;
    const int old_kind = art(target);
    return old_kind != -2 && old_kind == art(new_file) ? weg : Uebernahmeweg::keiner;
}

template <typename Change>
bool Ausgabeaufzeichnung::eintragen(const std::string& folder, const std::string& canonical, Ordner& state,
                                    const std::string& lines, Change change) {
    // A bad record that was to go to the trash and did not.
    if (state.bleibt) {
        errno = EPERM;
        return false;
    }
    const int dir_fd = open_folder_for_writing(folder);
    if (dir_fd < 0) return false;
    // A foreign record, one with a second name elsewhere (appending would
    // write into that file too) and one begun now are written whole, as the
    // program's own.
    auto anew = [&] {
        Ordner next = state;
        if (!next.hatte_aufzeichnung && !next.nur_kopf && ordner_uebernehmbar(canonical, next) &&
            ungenannte_dateien(canonical, next.namen) > 0)
            wort_festhalten(canonical, next);
        change(next);
        const bool ok = neu_schreiben(dir_fd, inhalt(next));
        const int err = errno;
        ::close(dir_fd);
        if (!ok) {
            errno = err;
            return false;
        }
        next.fremd = false;
        next.nur_kopf = false;
        next.ergaenzt = true;
        state = std::move(next);
        return true;
    };
    if (state.fremd || state.nur_kopf) return anew();
    const int fd = ::openat(dir_fd, kOutputRecordName, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        const int err = errno;
        ::close(dir_fd);
        errno = err;
        return false;
    }
    struct stat st {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (regular && (st.st_nlink > 1 || st.st_size == 0)) {
        ::close(fd);
        return anew();
    }
    ::close(dir_fd);
    bool ok = regular && alles_schreiben(fd, lines);
    // A line written in part (the disk ran full) would join the next one
    // into a name the program never wrote: the record goes back to its size.
    if (!ok && regular) {
        const int err = errno;
        (void)::ftruncate(fd, st.st_size);
        errno = err;
    }
    ok = ::close(fd) == 0 && ok;
    if (!ok) return false;
    change(state);
    state.ergaenzt = true;
    return true;
}

Ausgabeaufzeichnung::Stand Ausgabeaufzeichnung::stand_von(const Ordner& state, const std::string& name,
                                                         const std::optional<Dateikennung>& now) {
    const auto named = state.namen.find(name);
    if (named == state.namen.end()) return Stand::ungenannt;
    if (!now) return Stand::unbelegt;
    if (belegt_durch(named->second, now)) return Stand::eigen;
    const auto placed = state.fremde_bytes.find(name);
    return placed != state.fremde_bytes.end() && placed->second == *now ? Stand::fremde_bytes : Stand::unbelegt;
}

int Ausgabeaufzeichnung::zuerkennen(const std::string& folder, const std::string& canonical, Ordner& state,
                                    const std::string& name, const std::string& file, Vorher vorher,
                                    Herkunft herkunft) {
    errno = 0;
    const std::optional<Dateikennung> proof = kennung_von(file);
    if (!proof) return errno != 0 ? errno : EIO;
    // A copy of a file without proof holds bytes the program did not make,
    // and so does what is appended to such a copy: this run may replace it
    // and append to it in place (what was there lies whole in the trash), and
    // no record proves it. Noted for this run alone: the next finds it
    // without proof and sends it whole to the trash before anything takes
    // its place, since its original may be gone from the trash by then.
    if (herkunft == Herkunft::kopie || (herkunft == Herkunft::angehaengt && vorher == Vorher::fremde_bytes)) {
        state.fremde_bytes[name] = *proof;
        return 0;
    }
    // Any other file is the program's own: its bytes are the program's (a
    // script's text among them, which takes the place of what was there), and
    // what was there was the program's, held the very bytes, lies whole in
    // the trash, or was given at the user's word.
    state.fremde_bytes.erase(name);
    auto proven = [&](Ordner& s) {
        beleg_anfuegen(s.namen[name], *proof);
        s.uebernommen.erase(name);
        s.bewiesen = true;
    };
    const auto named = state.namen.find(name);
    if (named != state.namen.end() && !named->second.empty() && named->second.back() == *proof) return 0;
    // The program's own file, appended to: recorded as it is at the run's
    // end, not at each of what may be thousands of appends.
    if (herkunft == Herkunft::angehaengt && vorher == Vorher::eigen && named != state.namen.end()) {
        proven(state);
        state.ergaenzt = true;
        return 0;
    }
    // Written before the file takes its place, so that a run killed right
    // after leaves its file proven: the identity is that of the finished
    // file, which nothing but that file has at the place once it is there.
    // The name for readers that know no proofs, then its proof.
    const std::string lines =
        (named == state.namen.end() ? zeile(name) : std::string()) + kennungszeile(kBeleg, *proof, name);
    if (eintragen(folder, canonical, state, lines, proven)) return 0;
    return errno != 0 ? errno : EIO;
}

bool Ausgabeaufzeichnung::in_den_papierkorb(const std::string& path, const char* key) {
    std::error_code ec;
    fs::path trash;
    if (!move_to_trash(path, ec, &trash)) {
        // A name the trash cannot note (its note's name, the name and
        // ".trashinfo", would pass the longest a file name may be) never goes
        // there, whatever trash: the message says so, and the run's status.
        if (ec == std::errc::filename_too_long) {
            port_.log_line(lauftext("InfTrashNameTooLong", {path}));
            ++papierkorbfehler_;
        } else {
            port_.log_line(lauftext("InfTrashRefused", {path, trash.string()}));
        }
        return false;
    }
    if (key != nullptr) port_.log_line(lauftext(key, {path}));
    return true;
}

void Ausgabeaufzeichnung::zwischendateien_entfernen(const std::string& folder) {
    const std::lock_guard lock(mutex_);
    std::vector<std::string> others;
    remove_stale_temporaries(folder, &others);
    for (const std::string& name : others) in_den_papierkorb(folder + "/" + name, "InfTrashedTemporary");
}

int Ausgabeaufzeichnung::zulassen(const std::string& target, const std::string& new_file, GuardStep step) {
    const std::lock_guard lock(mutex_);
    const int result = pruefen(target, new_file, step, true);
    if (aktiv_ && (result == 0 || result == kKeepTarget) &&
        (step == GuardStep::replace || step == GuardStep::keep || step == GuardStep::appended))
        diesmal_.insert(target);
    return result;
}

int Ausgabeaufzeichnung::skript_zulassen(const std::string& target) {
    const std::lock_guard lock(mutex_);
    // A script runs where no record is begun (the window reading the
    // folders with the oracle, the options' previews): nothing says what the
    // files there are, so it writes nothing, wherever it aims.
    if (!aktiv_) return EPERM;
    const int err = pruefen(target, "", GuardStep::ask, false);
    if (err == 0) herkunft_[target] = Herkunft::skript;
    return err;
}

int Ausgabeaufzeichnung::pruefen(const std::string& target, const std::string& new_file, GuardStep step,
                                 bool uebernahme) {
    if (!aktiv_) return 0;
    const std::string folder = folder_of(target);
    const std::string name = name_of(target);
    if (name == kOutputRecordName || name == kRecordRewrite) return EPERM;
    const std::string canonical = aufgeloest(folder);
    if (canonical.empty()) return ENOENT;
    if (!liegt_in(canonical, wurzel_)) {
        port_.log_line(lauftext("InfNotWrittenOutside", {target}));
        return EPERM;
    }
    const std::string path = canonical + "/" + name;
    struct stat st {};
    const bool exists = ::lstat(target.c_str(), &st) == 0;
    Ordner& state = ordner(canonical);
    // Where the bytes about to be at the place come from: a script's text or
    // a copy of the file there, as asked before, else the program's making.
    // Taken at the step that places them or appends.
    Herkunft herkunft = Herkunft::programm;
    if (const auto asked = herkunft_.find(target); asked != herkunft_.end()) {
        herkunft = asked->second;
        if (step == GuardStep::keep || step == GuardStep::replace || step == GuardStep::append)
            herkunft_.erase(asked);
    }
    auto zuerkannt = [&](const std::string& file, Vorher vorher) {
        return zuerkennen(folder, canonical, state, name, file, vorher, herkunft);
    };
    auto ablehnen = [&] {
        port_.log_line(lauftext("InfNotReplacedForeign", {target}));
        return EPERM;
    };
    // The finished file is to take the place of the file there: where that
    // holds the very bytes the program made, it stays as it is (its inode
    // and time with it) and takes its proof. Else the program's own file, or
    // a copy this run put there, is replaced in place; one the user gave the
    // word for in this run too. Any other goes whole to the trash first.
    // Bytes of a script's or a copy show nothing by being the same.
    auto ersetzen = [&](Vorher vorher) {
        if (herkunft == Herkunft::programm && same_file_contents(path, new_file)) {
            const int err = vorher == Vorher::eigen ? 0 : zuerkannt(target, Vorher::gleiche_bytes);
            return err != 0 ? err : kKeepTarget;
        }
        if (vorher != Vorher::papierkorb) return zuerkannt(new_file, vorher);
        if (!in_den_papierkorb(path, "InfTrashedUnproven")) return EIO;
        return zuerkannt(new_file, Vorher::papierkorb);
    };
    if (step == GuardStep::appended) {
        // The append asked before, and what the file was then.
        const auto asked = state.anhaengend.extract(name);
        if (!exists || asked.empty()) return 0;
        herkunft = Herkunft::angehaengt;
        return zuerkannt(target, asked.mapped());
    }
    if (!exists) {
        if (!darf_anlegen(folder, canonical)) {
            port_.log_line(lauftext("InfNotWrittenFolder", {target}));
            return EPERM;
        }
        if (step == GuardStep::append) state.anhaengend[name] = Vorher::nichts;
        return step == GuardStep::replace ? zuerkannt(new_file, Vorher::nichts) : 0;
    }
    const std::optional<Dateikennung> now =
        S_ISREG(st.st_mode) ? std::optional<Dateikennung>(kennung(st)) : std::nullopt;
    const Stand stand = stand_von(state, name, now);
    switch (stand) {
        case Stand::eigen:
        case Stand::fremde_bytes: {
            const Vorher vorher = stand == Stand::eigen ? Vorher::eigen : Vorher::fremde_bytes;
            switch (step) {
                case GuardStep::append: state.anhaengend[name] = vorher; return 0;
                case GuardStep::replace: return ersetzen(vorher);
                // A script's write of the very bytes a file holds changes
                // nothing, and the program's own file is proven already.
                case GuardStep::keep:
                    return herkunft == Herkunft::skript || stand == Stand::eigen
                               ? 0
                               : zuerkannt(target, Vorher::gleiche_bytes);
                default: return 0;
            }
        }
        case Stand::unbelegt:
            // Followed in a folder the run sets up only: what the name would
            // lose goes to the trash first, and no script's write proves it.
            if (!eingerichtet(canonical)) return ablehnen();
            switch (step) {
                case GuardStep::append: herkunft_[target] = Herkunft::kopie; return EAGAIN;  // the copy asked for
                case GuardStep::keep: return herkunft == Herkunft::skript ? 0 : zuerkannt(target, Vorher::gleiche_bytes);
                case GuardStep::replace: return ersetzen(Vorher::papierkorb);
                default: return 0;
            }
        case Stand::ungenannt: break;
    }
    // A file of an earlier gallery: recorded once the finished file is
    // known to be of its kind. Never by a script's write or an append.
    if (!uebernahme || step == GuardStep::append || herkunft != Herkunft::programm) return ablehnen();
    const Uebernahmeweg weg = uebernahmeweg(canonical, state, name, kennung(st), target,
                                            step == GuardStep::open ? std::string() : new_file);
    if (weg == Uebernahmeweg::keiner) return ablehnen();
    if (step == GuardStep::keep) return zuerkannt(target, Vorher::gleiche_bytes);
    if (step != GuardStep::replace) return 0;
    return ersetzen(weg == Uebernahmeweg::am_ort ? Vorher::uebernommen : Vorher::papierkorb);
}

bool Ausgabeaufzeichnung::nur_ordner_des_programms(const std::string& folder) const {
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        if (versteckter_name(entry.path().filename().string())) continue;
        std::error_code type_ec;
        if (entry.is_symlink(type_ec) || !entry.is_directory(type_ec)) return false;
        struct stat st {};
        const std::string sub = entry.path().string();
        if (!auf_dem_weg(sub) && !(::lstat((sub + "/" + kOutputRecordName).c_str(), &st) == 0 && S_ISREG(st.st_mode)))
            return false;
    }
    return !ec;  // what it holds is not known otherwise
}

bool Ausgabeaufzeichnung::auf_dem_weg(const std::string& canonical) const {
    if (eingerichtet_.count(canonical) != 0) return true;
    const auto below = eingerichtet_.lower_bound(canonical + "/");
    return below != eingerichtet_.end() && below->starts_with(canonical + "/");
}

bool Ausgabeaufzeichnung::leeren(const std::string& folder, int flags) {
    const std::lock_guard lock(mutex_);
    const std::string canonical = kanonisch(folder);
    if (canonical.empty()) return false;
    if (!ordner(canonical).hatte_aufzeichnung && !nur_ordner_des_programms(canonical)) {
        // Nothing of the folder's own goes; folders of the program's inside
        // it are cleaned all the same.
        port_.log_line(lauftext("InfNotCleaned", {folder}));
        leeren_in(canonical, flags, 0);
        return false;
    }
    return leeren_in(canonical, flags, 0);
}

bool Ausgabeaufzeichnung::entfernen(const std::string& file, int flags, const char* key) {
    const std::lock_guard lock(mutex_);
    if (!aktiv_) return false;
    const std::string name = name_of(file);
    if (name == kOutputRecordName || name == kRecordRewrite) return false;
    const std::string canonical = aufgeloest(folder_of(file));
    if (canonical.empty() || !liegt_in(canonical, wurzel_)) return false;
    Ordner& state = ordner(canonical);
    const auto named = state.namen.find(name);
    if (named == state.namen.end()) return false;
    // The folder as the kernel reaches it now, and the file in it without
    // following a link.
    const int dir_fd = ::open(canonical.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir_fd < 0) return false;
    struct stat st {};
    bool gone = false;
    if (::fstatat(dir_fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)) {
        // One without proof may be anything (the user's own file in the
        // place of the program's): the log says what the trash got as it
        // says it of any such file, not that an earlier run made it.
        const bool eigen = stand_von(state, name, kennung(st)) == Stand::eigen;
        if (eigen || eingerichtet(canonical)) gone = wegnehmen(dir_fd, canonical, name, eigen, flags, key);
    }
    ::close(dir_fd);
    if (gone) {
        // The record names it no longer once the run ends.
        state.fremde_bytes.erase(name);
        state.namen.erase(named);
        state.ergaenzt = true;
    }
    return gone;
}

bool Ausgabeaufzeichnung::wegnehmen(int dir_fd, const std::string& folder, const std::string& name, bool eigen,
                                    int flags, const char* key) {
    const std::string path = folder + "/" + name;
    if (!eigen) return in_den_papierkorb(path, "InfTrashedUnproven");
    if ((flags & kDeleteToTrash) != 0) return in_den_papierkorb(path, key);
    const bool gone = ::unlinkat(dir_fd, name.c_str(), 0) == 0;
    if (gone && key != nullptr) port_.log_line(lauftext(key, {path}));
    return gone;
}

std::vector<Ausgabeaufzeichnung::Unterordner> Ausgabeaufzeichnung::unterordner_zum_leeren(const std::string& folder,
                                                                                        Ordner& state,
                                                                                        int dir_fd) const {
    std::vector<Unterordner> subfolders;
    std::error_code list_ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, list_ec)) {
        std::error_code ec;
        if (entry.is_symlink(ec) || !entry.is_directory(ec)) continue;
        const std::string name = entry.path().filename().string();
        const auto made = state.unterordner.find(name);
        const bool gemacht = made != state.unterordner.end() && ist_der_ordner(made->second, dir_fd, name);
        if (gemacht || auf_dem_weg(folder + "/" + name)) subfolders.push_back({name, gemacht});
    }
    return subfolders;
}

std::vector<Ausgabeaufzeichnung::Liegengeblieben> Ausgabeaufzeichnung::liegengebliebene(
    const std::set<std::string>& gemacht, const std::vector<std::string>& ausser) {
    const std::lock_guard lock(mutex_);
    std::vector<Liegengeblieben> found;
    if (!aktiv_ || wurzel_.empty()) return found;
    // Compared as the kernel reaches them: the folder's path with its links
    // resolved (each folder once), and the name.
    std::map<std::string, std::string> folders;
    const auto resolved = [&](const std::string& path) {
        const std::string given = folder_of(path);
        auto folder = folders.find(given);
        if (folder == folders.end()) folder = folders.emplace(given, aufgeloest(given)).first;
        return folder->second.empty() ? std::string() : folder->second + "/" + name_of(path);
    };
    std::set<std::string> made;
    const std::set<std::string>& passed = diesmal_;
    for (const std::set<std::string>* paths : {&gemacht, &passed})
        for (const std::string& path : *paths)
            if (std::string r = resolved(path); !r.empty()) made.insert(std::move(r));
    std::set<std::string> passed_over;
    for (const std::string& folder : ausser)
        if (std::string c = aufgeloest(folder); !c.empty()) passed_over.insert(std::move(c));
    liegengebliebene_in(wurzel_, made, passed_over, 0, found);
    return found;
}

void Ausgabeaufzeichnung::liegengebliebene_in(const std::string& folder, const std::set<std::string>& gemacht,
                                              const std::set<std::string>& ausser, int depth,
                                              std::vector<Liegengeblieben>& found) {
    if (ausser.count(folder) != 0) return;
    Ordner& state = ordner(folder);
    const int dir_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir_fd < 0) return;
    // As leeren_in takes them: a proven file anywhere, one without proof in
    // a folder the run sets up; never a folder or another kind of file.
    const bool set_up = eingerichtet(folder);
    for (const auto& [name, proofs] : state.namen) {
        struct stat st {};
        if (::fstatat(dir_fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
        const bool eigen = stand_von(state, name, kennung(st)) == Stand::eigen;
        const std::string path = folder + "/" + name;
        if ((eigen || set_up) && gemacht.count(path) == 0) found.push_back({path, eigen});
    }
    std::vector<Unterordner> subfolders =
        depth < kDeepestClean ? unterordner_zum_leeren(folder, state, dir_fd) : std::vector<Unterordner>{};
    ::close(dir_fd);
    // In the order of their names, the same in every run.
    std::sort(subfolders.begin(), subfolders.end(),
              [](const Unterordner& a, const Unterordner& b) { return a.name < b.name; });
    for (const Unterordner& sub : subfolders)
        liegengebliebene_in(folder + "/" + sub.name, gemacht, ausser, depth + 1, found);
}

bool Ausgabeaufzeichnung::leeren_in(const std::string& folder, int flags, int depth) {
    Ordner& state = ordner(folder);
    const int dir_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir_fd < 0) return false;
    const bool set_up = eingerichtet(folder);
    bool all_gone = true;
    for (auto it = state.namen.begin(); it != state.namen.end();) {
        struct stat st {};
        if (::fstatat(dir_fd, it->first.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {  // gone already
            it = state.namen.erase(it);
            continue;
        }
        // A folder of that name is not the file that was recorded, and a name
        // without proof is followed in the folders the run sets up only. A
        // file the program put there of bytes not its own (an append's copy)
        // holds bytes of someone else's: it goes whole to the trash, named,
        // as one without proof does.
        const bool eigen = S_ISREG(st.st_mode) && stand_von(state, it->first, kennung(st)) == Stand::eigen;
        if (S_ISDIR(st.st_mode) || (!eigen && !set_up)) {
            ++it;
            continue;
        }
        if (wegnehmen(dir_fd, folder, it->first, eigen, flags, nullptr)) {
            it = state.namen.erase(it);
        } else {
            ++it;
            all_gone = false;
        }
    }
    // The folders the record names as the program's own, and those on the
    // way of the folders this run sets up, are cleaned too; those the
    // program made go once nothing else is left in them. Another folder is
    // the user's, whatever it holds.
    std::vector<Unterordner> subfolders;
    if (depth < kDeepestClean) subfolders = unterordner_zum_leeren(folder, state, dir_fd);
    for (const Unterordner& sub : subfolders) {
        const std::string path = folder + "/" + sub.name;
        if (!leeren_in(path, flags, depth + 1)) all_gone = false;
        if (!sub.gemacht) continue;
        std::error_code ec;
        bool only_record = true;
        bool record = false;
        for (const fs::directory_entry& entry : fs::directory_iterator(path, ec)) {
            if (entry.path().filename() == kOutputRecordName) {
                record = true;
            } else {
                only_record = false;
            }
        }
        if (ec || !only_record) continue;
        if (record) {
            // A folder whose record is not ours keeps it, and stays.
            if (!ordner(path).hatte_aufzeichnung) continue;
            const int sub_fd = ::openat(dir_fd, sub.name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (sub_fd >= 0) {
                ::unlinkat(sub_fd, kOutputRecordName, 0);
                ::close(sub_fd);
            }
        }
        if (::unlinkat(dir_fd, sub.name.c_str(), AT_REMOVEDIR) == 0) {
            ordner_.erase(path);
            state.unterordner.erase(sub.name);
        }
    }
    // The record now names what is left (a folder without one gets none).
    if (state.hatte_aufzeichnung) {
        neu_schreiben(dir_fd, inhalt(state));
        state.ergaenzt = false;
    }
    ::close(dir_fd);
    return all_gone;
}

}  // namespace galvora
