#include "generation/record_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <string_view>
#include <system_error>
#include <unordered_set>
#include <utility>

#include "foundation/bounded_read.h"
#include "foundation/output_file.h"
#include "foundation/read_gate.h"
#include "foundation/stop_check.h"
#include "platform/descriptor.h"

namespace galvora {

namespace {

constexpr char kRecordHeader[] = "# Galvora: the files this program wrote into this folder\n";
// Written by versions that took a folder of an earlier gallery over without
// asking; this one writes the second line, once the user has given the word.
constexpr char kEarlierGallery[] = "# with files of an earlier gallery";
constexpr char kEarlierGalleryTakenOver[] = "# with files of an earlier gallery, taken over at the user's word";
// The lines that prove what the record says (record_file.h), each with the
// name it is about last.
constexpr char kBeleg[] = "#= ";
constexpr char kGemachterOrdner[] = "#/ ";
constexpr char kOrdnerGeboren[] = "#* ";
constexpr char kUebernommen[] = "#~ ";
constexpr char kFremdeBytes[] = "#! ";
// "# <kind> made with <fingerprint>": what the files of a kind were made with.
constexpr char kMadeWith[] = " made with ";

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
    // Never waiting on a pipe put in the record's place.
    const int fd = ::openat(dir_fd, kOutputRecordName, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1 && ::ftruncate(fd, 0) == 0 &&
              alles_schreiben(fd, text);
    ok = ::close(fd) == 0 && ok;
    return ok;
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
        auto names = names_in(dir_fd_);
        if (!names) return std::nullopt;
        return std::unordered_set<std::string>(std::make_move_iterator(names->begin()),
                                               std::make_move_iterator(names->end()));
    }

    int dir_fd_;
    std::string last_;
    bool last_there_ = false;
    size_t gefragt_ = 0;
    std::optional<std::unordered_set<std::string>> liste_;
};

}  // namespace

Dateikennung kennung_aus(const FileSeen& seen) {
    return {static_cast<uint64_t>(seen.inode), static_cast<int64_t>(seen.size), seen.modified_ns};
}

Dateikennung kennung(const struct stat& st) { return kennung_aus(FileSeen::of(st)); }

std::optional<Dateikennung> kennung_von(const std::string& path) { return kennung_in(AT_FDCWD, path); }

std::optional<Dateikennung> kennung_in(int dir_fd, const std::string& name) {
    struct stat st {};
    if (::fstatat(dir_fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return kennung(st);
}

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

bool belegt_durch(const std::vector<Dateikennung>& proofs, const std::optional<Dateikennung>& now) {
    return now && std::find(proofs.begin(), proofs.end(), *now) != proofs.end();
}

void beleg_anfuegen(std::vector<Dateikennung>& proofs, const Dateikennung& proof) {
    proofs.push_back(proof);
    if (proofs.size() > kBelegeJeName) proofs.erase(proofs.begin(), proofs.end() - kBelegeJeName);
}

Lesebefund aufzeichnung_lesen(const std::string& folder, Aufzeichnungsinhalt& inhalt, bool mit_namen) {
    inhalt = Aufzeichnungsinhalt{};
    const std::string path = folder + "/" + kOutputRecordName;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return Lesebefund::keine;
    // Not a record of ours: it may name files anywhere, or be no file at all
    // (a link, a folder). Nothing it names is removed or replaced, and the
    // folder counts as one without a record.
    auto foreign = [&](Lesebefund why) {
        inhalt = Aufzeichnungsinhalt{};
        inhalt.fremd = true;
        return why;
    };
    // A record that cannot be read to its end (larger than the program's own
    // files may be, a read error, a stop) names nothing.
    auto unread = [&] {
        inhalt = Aufzeichnungsinhalt{};
        inhalt.hatte_aufzeichnung = true;
        return Lesebefund::unlesbar;
    };
    if (S_ISLNK(st.st_mode)) return foreign(Lesebefund::link);
    if (!S_ISREG(st.st_mode)) return foreign(Lesebefund::keine_datei);
    inhalt.hatte_aufzeichnung = true;
    std::error_code ec;
    FILE* file = open_regular_file(path, ec);
    if (file == nullptr) return Lesebefund::gelesen;
    const std::unique_ptr<FILE, int (*)(FILE*)> closing(file, &std::fclose);
    if (::fstat(fileno(file), &st) != 0 || st.st_size < 0 ||
        static_cast<uint64_t>(st.st_size) > kComponentFileLimit)
        return unread();
    Vorhanden da(folder);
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
                beleg_anfuegen(inhalt.namen[entry->second], entry->first);
            } else if (line.starts_with(kUebernommen)) {
                inhalt.uebernommen[entry->second] = entry->first;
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
            Ordnerkennung& noted = inhalt.unterordner[*name];
            if (geboren) {
                made.geboren_ns = birth;
            } else if (noted.inode == made.inode) {
                made.geboren_ns = noted.geboren_ns;
            }
            noted = made;
            return true;
        }
        if (line == kEarlierGallery) inhalt.vorgaenger = Vorgaenger::ungefragt;
        if (line == kEarlierGalleryTakenOver) inhalt.vorgaenger = Vorgaenger::zugestimmt;
        if (const size_t made = line.find(kMadeWith); line.starts_with("# ") && made != std::string_view::npos) {
            std::string art(line.substr(2, made - 2));
            if (inhalt.hergestellt.size() < kMeisteArten || inhalt.hergestellt.count(art) != 0)
                inhalt.hergestellt[std::move(art)] = line.substr(made + std::strlen(kMadeWith));
        }
        if (line.empty() || line.front() == '#') return true;
        std::optional<std::string> name = name_aus_zeile(std::string(line));
        if (!name) return false;
        if (mit_namen && da(*name)) inhalt.namen[std::move(*name)];
        return true;
    };
    switch (zeilen_lesen(file, static_cast<uint64_t>(st.st_size), false, zeile_lesen)) {
        case Leseende::ende: return Lesebefund::gelesen;
        case Leseende::unlesbar: return unread();
        case Leseende::angehalten:
        case Leseende::zu_lang: break;
    }
    return foreign(Lesebefund::fremde_zeile);
}

bool aufzeichnung_beweist_datei(const std::string& folder) {
    // A link or another entry in the record's place proves nothing.
    const std::string path = folder + "/" + kOutputRecordName;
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
        proven = entry && kennung_von(folder + "/" + entry->second) == entry->first;
        return !proven;
    });
    std::fclose(file);
    return proven;
}

std::string aufzeichnungstext(const Aufzeichnungsinhalt& inhalt) {
    std::string text = kRecordHeader;
    if (inhalt.vorgaenger == Vorgaenger::ungefragt) text += std::string(kEarlierGallery) + "\n";
    if (inhalt.vorgaenger == Vorgaenger::zugestimmt) text += std::string(kEarlierGalleryTakenOver) + "\n";
    for (const auto& [art, merkmal] : inhalt.hergestellt) text += "# " + art + kMadeWith + merkmal + "\n";
    for (const auto& [name, proof] : inhalt.uebernommen) text += kennungszeile(kUebernommen, proof, name);
    for (const auto& [name, made] : inhalt.unterordner) text += ordnerzeilen(made, name);
    for (const auto& [name, proofs] : inhalt.namen) {
        text += zeile(name);
        for (const Dateikennung& proof : proofs) text += kennungszeile(kBeleg, proof, name);
    }
    return text;
}

std::string belegzeilen(const std::string& name, const Dateikennung& proof, bool neuer_name) {
    return (neuer_name ? zeile(name) : std::string()) + kennungszeile(kBeleg, proof, name);
}

std::string ordnerzeilen(const Ordnerkennung& made, const std::string& name) {
    std::string lines = kGemachterOrdner + std::to_string(made.inode) + " " + geschrieben(name) + "\n";
    if (made.geboren_ns)
        lines += kOrdnerGeboren + std::to_string(made.inode) + " " + std::to_string(*made.geboren_ns) + " " +
                 geschrieben(name) + "\n";
    return lines;
}

bool aufzeichnung_schreiben(int dir_fd, const std::string& text) {
    std::string name;
    std::pair<dev_t, ino_t> id{0, 0};
    const int fd = make_temporary(dir_fd, name, id);
    if (fd >= 0) {
        const bool ok = alles_schreiben(fd, text);
        const bool placed = ::close(fd) == 0 && ok && ::renameat(dir_fd, name.c_str(), dir_fd, kOutputRecordName) == 0;
        const int err = errno;
        if (!placed) ::unlinkat(dir_fd, name.c_str(), 0);
        forget_temporary(id);
        if (placed) return true;
        errno = err;
    }
    const int err = errno;
    if ((err == ENOSPC || err == EDQUOT) && an_ort_schreiben(dir_fd, text)) return true;
    errno = err != 0 ? err : EIO;
    return false;
}

bool aufzeichnung_anlegen(int dir_fd, const std::string& text) {
    const int fd = ::openat(dir_fd, kOutputRecordName, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    bool ok = alles_schreiben(fd, text);
    ok = ::close(fd) == 0 && ok;
    // A head cut short would swallow the first name appended to it.
    if (!ok) ::unlinkat(dir_fd, kOutputRecordName, 0);
    return ok;
}

Anfuegen aufzeichnung_anfuegen(int dir_fd, const std::string& lines) {
    // Never waiting on a pipe put in the record's place.
    const int fd = ::openat(dir_fd, kOutputRecordName,
                            O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) return Anfuegen::fehler;
    struct stat st {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    // One with a second name elsewhere (appending would write into that file
    // too), and one empty, are written whole.
    if (regular && (st.st_nlink > 1 || st.st_size == 0)) {
        ::close(fd);
        return Anfuegen::neu;
    }
    bool ok = regular && alles_schreiben(fd, lines);
    // A line written in part (the disk ran full) would join the next one
    // into a name the program never wrote: the record goes back to its size.
    if (!ok && regular) {
        const int err = errno;
        (void)::ftruncate(fd, st.st_size);
        errno = err;
    }
    const int err = errno;
    ok = ::close(fd) == 0 && ok;
    if (!ok && errno == 0) errno = err != 0 ? err : EIO;
    return ok ? Anfuegen::angefuegt : Anfuegen::fehler;
}

}  // namespace galvora
