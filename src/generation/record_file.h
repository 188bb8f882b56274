#pragma once
// The record a folder of a gallery keeps of the files the program wrote into
// it (kOutputRecordName, output_file.h), as a file: its lines, how it is read
// and how it is written. What its names are to a run (their standing, what
// the door lets a run do with them) output_record.h decides.
//
// One line each, every line ending with a line feed:
//   "# Galvora: the files this program wrote into this folder"   the header
//   "# with files of an earlier gallery"        a version took them over unasked
//   "# with files of an earlier gallery, taken over at the user's word"
//   "# <kind> made with <fingerprint>"          what the files of a kind were made with
//   "<name>"                                    a file the program wrote
//   "#= <inode> <size> <last-write ns> <name>"  its identity as the program left it
//   "#/ <inode> <name>"                         a folder the program made
//   "#* <inode> <birth ns> <name>"              the moment it was made, after its "#/" line
//   "#~ <inode> <size> <last-write ns> <name>"  a file of an earlier gallery the user's word was given for
//   "#! <inode> <size> <last-write ns> <name>"  written by versions that noted an append's copy: proves nothing
// A version that knows only names takes every line starting with "#" as a
// comment, so each proof follows the line naming its file; this one reads
// the lines it does not know the same way. A name may hold any byte but "/"
// and NUL: "%", every control character and a leading "#" are written as
// %XX, so that no name makes a line of another kind.
#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "foundation/output_file.h"

namespace galvora {

// What identifies a file as the program left it. The device is left out: a
// removable disk may get another at each mount, and a record lies in the
// same folder as the files it names.
struct Dateikennung {
    uint64_t inode = 0;
    int64_t groesse = 0;
    int64_t geaendert_ns = 0;
    bool operator==(const Dateikennung&) const = default;
};

// What identifies a folder the program made: its inode and, where the file
// system tells it, the moment it was made (a folder made anew in the place of
// a removed one may get the same inode, but never the same moment).
struct Ordnerkennung {
    uint64_t inode = 0;
    std::optional<int64_t> geboren_ns;
    bool operator==(const Ordnerkennung&) const = default;
};

// The identity of a file as the record proves it: what the act that
// follows the record's word has seen of it, or its status.
Dateikennung kennung_aus(const FileSeen& seen);
Dateikennung kennung(const struct stat& st);
// The identity of the regular file at `path` (a link is none), if it is one.
std::optional<Dateikennung> kennung_von(const std::string& path);
// The same of `name` in the folder open as `dir_fd`.
std::optional<Dateikennung> kennung_in(int dir_fd, const std::string& name);
// The identity of the folder `path` names (below `dir_fd`, or AT_FDCWD), if
// it is one (a link is none).
std::optional<Ordnerkennung> ordnerkennung_von(int dir_fd, const std::string& path);

// The identities of a name that count: its file before the run's last write
// and after it.
inline constexpr size_t kBelegeJeName = 2;
// True when the file is one the proofs of its name identify.
bool belegt_durch(const std::vector<Dateikennung>& proofs, const std::optional<Dateikennung>& now);
// Adds a proof, keeping the last kBelegeJeName.
void beleg_anfuegen(std::vector<Dateikennung>& proofs, const Dateikennung& proof);

// What a folder's record says of an earlier gallery's files in it.
enum class Vorgaenger {
    keine,
    ungefragt,   // taken over by a version that did not ask: they wait for the word
    zugestimmt,  // taken over at the user's word: kept ones still may be
};

// The name earlier versions wrote a folder's new record under before it took
// the record's place: no file a run writes.
inline constexpr char kRecordRewrite[] = ".galvora-record.new";

// The value of a kind of files made with settings not all alike.
inline constexpr char kGemischt[] = "?";

// What a folder's record says, as read (or as it is to be written).
struct Aufzeichnungsinhalt {
    // A record lay there (when it was read).
    bool hatte_aufzeichnung = false;
    // A record lay there that this program did not write (a line that names
    // no plain file of the folder, a link, no file): taken as none.
    bool fremd = false;
    Vorgaenger vorgaenger = Vorgaenger::keine;
    // The names, each with the identities its file had as the program left
    // it; none for a name without proof.
    std::map<std::string, std::vector<Dateikennung>> namen;
    // The files of an earlier gallery the user's word was given for.
    std::map<std::string, Dateikennung> uebernommen;
    // The folders the program made here, by their identities.
    std::map<std::string, Ordnerkennung> unterordner;
    // What the files here were made with, by kind (kGemischt: not all alike).
    std::map<std::string, std::string> hergestellt;
};

// How the reading of a folder's record went.
enum class Lesebefund {
    keine,         // no record there
    gelesen,       // a record of the program's
    unlesbar,      // one that cannot be read to its end (too large, a read error, a stop): it names nothing
    link,          // a link in its place: foreign
    keine_datei,   // no regular file in its place (a folder): foreign
    fremde_zeile,  // a line the program never writes (a path, a control character, too long): foreign
};

// Reads the record of `folder` (a path with every link resolved) into
// `inhalt`, which is taken as empty: only the lines of names that are there
// (a line naming nothing in the folder costs nothing, however many a record
// holds); without `mit_namen` only what it says of the folder. A foreign or
// unreadable record leaves nothing but its flags.
Lesebefund aufzeichnung_lesen(const std::string& folder, Aufzeichnungsinhalt& inhalt, bool mit_namen = true);
// True when the record of `folder`, read past its lines that are none of the
// program's, proves a file there: a record of the program's that went bad.
bool aufzeichnung_beweist_datei(const std::string& folder);

// The whole record of a folder.
std::string aufzeichnungstext(const Aufzeichnungsinhalt& inhalt);
// The lines that give `name` the proof `proof`: the name first where the
// record does not list it yet.
std::string belegzeilen(const std::string& name, const Dateikennung& proof, bool neuer_name);
// The lines of a folder the program made.
std::string ordnerzeilen(const Ordnerkennung& made, const std::string& name);

// Writes `text` as the record of the folder open as `dir_fd` and puts it in
// place in one step. The new record is a file made afresh under a temporary
// name the program tells as its own, as it does the files it writes
// (output_file.h): no file of anyone else's is taken away or written into
// for it. Where no file can be made (a full disk), the record is written
// over in place, so that it does not keep the names of files that never
// took their place. False with errno when it was not written.
bool aufzeichnung_schreiben(int dir_fd, const std::string& text);
// Begins the record of a folder the program just made with `text` (its
// head): made only where none is there. True when written.
bool aufzeichnung_anlegen(int dir_fd, const std::string& text);
// How an append to a record went.
enum class Anfuegen {
    angefuegt,  // the lines are in the record
    neu,        // a record to be written whole instead: empty, or with a second name
    fehler,     // not written (errno tells why); the record is as it was
};
// Appends `lines` to the record of the folder open as `dir_fd` (made where
// none is there); a line written in part (the disk ran full) is taken
// back, so a record never names what the program did not write.
Anfuegen aufzeichnung_anfuegen(int dir_fd, const std::string& lines);

}  // namespace galvora
