#pragma once
// What a run may make, replace and clean up in its output. A profile may come
// from anyone and may name any folder as the gallery, so the path alone says
// nothing about whose files lie there. Every output folder keeps a hidden
// record (".galvora-record") of the names the program wrote into it, each
// name written down before its file takes its place. A folder the program
// makes gets its record as soon as it is there, also where the run puts only
// folders (the root and the clone folders' group folders at level 2, the
// thumbnail folder at levels 1 and 2):
//  - a file is made only in a folder the run set up (its thumbnail, page,
//    decoration and clone folders) or one that holds a record;
//  - a file that is there already is replaced, appended to or removed only
//    when its name is on the folder's record;
//  - a clean-up removes the recorded entries only, at every depth, and the
//    program's folders once they are empty; of a folder without a record
//    nothing of its own goes, and the run's log says so. A gallery of an
//    older Galvora has no record where it put only folders: a folder without
//    a record that holds nothing but folders of the program's (with a record,
//    or such a folder in turn) is taken as the program's all the same. A clean-up
//    also goes into the folders the run sets up and those on their way,
//    whatever they hold, but takes only what records name there.
// This is the one gate every file the program replaces, appends to or
// removes goes through. A record names plain file names of its own folder
// only: a line with "/", "." or "..", or a control character is none the
// program writes, and such a record (someone else's, made to name files
// elsewhere) makes the folder one without a record, with a line in the log.
// A file with a second name (a hard link) is never appended to.
// A gallery made without a record (by hand, by another program, by a version
// that kept none) is taken over only at the user's word, never a profile's:
// the window asks, a batch run needs a switch of the command line. With it,
// its files are taken over (and recorded) when the run writes a file of the
// same name and kind, provided the output root looks like a gallery (it
// holds the profile's thumbnail or page folder), neither it nor the folder
// is the home folder or above it, and the folder holds no originals of the
// run. A file a script writes is never taken over so. The record of such a
// folder says that the user gave the word, since the files a run keeps as
// they are (a clone up to date, an unchanged page) are not written and so
// not recorded: they are taken over in a later run without asking again. A
// version before took such folders over without asking and marked them
// otherwise: their files wait for the user's word as those of a folder
// without a record do.
// A clone or thumbnail folder's record also says what its files were made
// with (a fingerprint of the settings that shape them), so that a file is
// kept as up to date only while those settings are the same.
#include <sys/types.h>

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace galvora {

class RunPort;
struct LaufAuftrag;

inline constexpr char kOutputRecordName[] = ".galvora-record";

class Ausgabeaufzeichnung {
public:
    // A record of the output of the run (or the start routine's scan) that
    // `job` orders: its originals are never taken over. What the record
    // refuses goes to the run's log through `port`.
    Ausgabeaufzeichnung(const LaufAuftrag& job, RunPort& port) : job_(job), port_(port) {}
    Ausgabeaufzeichnung(const Ausgabeaufzeichnung&) = delete;
    Ausgabeaufzeichnung& operator=(const Ausgabeaufzeichnung&) = delete;

    // Begins a run that writes below root into the given folders (they need
    // not exist yet); its own files go straight into `file_folders` (the
    // others hold only folders of it). `gallery_shaped`: the root held the
    // run's thumbnail or page folder before the run began. `uebernahme`: the
    // user's word that the files of an earlier gallery there may be taken
    // over; the records of the folders that hold such files say so from now
    // on.
    void beginnen(const std::string& root, const std::vector<std::string>& folders,
                  const std::vector<std::string>& file_folders, bool gallery_shaped, bool uebernahme);
    void beenden();
    bool aktiv() const;

    // How many files of an earlier gallery the file folders given to
    // beginnen hold that the run would take over, had the user given the word
    // for them: not recorded, neither hidden nor a folder. A file in a folder
    // where the run puts only folders is never replaced, so it does not count.
    size_t uebernehmbare_dateien() const;

    // A folder the run sets up (makes, or finds and takes as its own), below
    // the output root: set up once before the run makes it and once after.
    // Each folder on its way that the run made (that was not there the
    // first time) gets its record as soon as it is there, the root too when
    // the start routine made it.
    void ordner_einrichten(const std::string& folder);

    // 0 when `target` may be written now, else an error number (EPERM).
    // `new_file` is the finished file that is to take the target's place, or
    // empty when the file is about to be opened or appended to. A yes writes
    // the name into the folder's record first.
    int zulassen(const std::string& target, const std::string& new_file);

    // The same for a file a script writes: that never takes over a file of
    // an earlier gallery, since a script may name any file there.
    int skript_zulassen(const std::string& target);

    // Removes what the record of `folder` names (the program's sub-folders
    // by their own records, and then themselves when empty); `flags` as for
    // verzeichnis_loeschen (the trash). False when the folder has no record
    // and holds something that is not the program's, with a line in the
    // run's log; of its own files nothing is removed then, only the program's
    // sub-folders are cleaned.
    bool leeren(const std::string& folder, int flags);

    // True when the files of kind `art` ("clones", "thumbnails") in `folder`
    // were made with other settings than `merkmal` (their fingerprint), so
    // that none of them is up to date. A record that says nothing of them (an
    // earlier version's, or none yet) takes them as made with `merkmal`;
    // with `frueher_anders`, a record that was there before the run and
    // says nothing of them (a version's that did not note the kind) takes
    // them as made otherwise. Once a folder answered so, its record says its
    // files are mixed until the run confirms its settings: a run stopped
    // half way leaves each of them to be made anew, whatever settings come
    // next.
    bool anders_hergestellt(const std::string& folder, const std::string& art, const std::string& merkmal,
                            bool frueher_anders = false);
    // The run made what it set out to: the folders record its settings.
    void herstellung_bestaetigen();

    // True when the record of `folder` names `name`: a file the program
    // wrote there (the read area takes it, see read_area.h).
    bool verzeichnet(const std::string& folder, const std::string& name);
    // The same, read from the folder's record on disk (no record begun).
    static bool auf_platte_verzeichnet(const std::string& folder, const std::string& name);
    // True when `folder` holds a record of the program's: a folder it wrote into.
    static bool auf_platte_aufgezeichnet(const std::string& folder);
    // The names the record of `folder` on disk lists (none without a record
    // of the program's).
    static std::set<std::string> auf_platte_namen(const std::string& folder);

private:
    // What a folder's record says of an earlier gallery's files in it.
    enum class Vorgaenger {
        keine,
        ungefragt,   // taken over by a version that did not ask: they wait for the word
        zugestimmt,  // taken over at the user's word: kept ones still may be
    };
    struct Ordner {
        bool hatte_aufzeichnung = false;  // when the run first looked
        Vorgaenger vorgaenger = Vorgaenger::keine;
        std::set<std::string> namen;
        bool ergaenzt = false;  // names added by this run
        // A record lay there that this program did not write (a line that
        // names no plain file of the folder): taken as none, and written
        // anew once the run records a name there.
        bool fremd = false;
        // What the files here were made with, by kind, as the record says
        // (kGemischt: not all alike); what this run makes them with where
        // that differs, until it confirms; and whether the record is to say
        // more than it does.
        std::map<std::string, std::string> hergestellt;
        std::map<std::string, std::string> neu_hergestellt;
        bool hergestellt_ergaenzt = false;
        // This run began the record when it made the folder: it holds the
        // head only, so the first name writes it whole.
        bool nur_kopf = false;
    };
    Ordner& ordner(const std::string& canonical);
    // The folder's path with every link resolved (empty when it is not
    // there): resolved once, and taken again while the folder is the
    // directory it was then; a folder swapped for another (a link put in its
    // place) is resolved anew. Files are written into a folder only as the
    // kernel reaches it beneath the output root, whatever this path says.
    std::string aufgeloest(const std::string& folder);
    // The record's first lines: the header, and what it says of an earlier
    // gallery's files in the folder.
    static std::string kopf(Vorgaenger vorgaenger);
    static void lesen(const std::string& canonical, Ordner& state, RunPort* melden);
    bool darf_anlegen(const std::string& folder, const std::string& canonical);
    // A folder of an earlier gallery, whether the word was given or not.
    bool fruehere_galerie(const std::string& canonical, const Ordner& state) const;
    bool ordner_uebernehmbar(const std::string& canonical, const Ordner& state) const;
    bool uebernehmbar(const std::string& canonical, const Ordner& state, const std::string& target,
                      const std::string& new_file) const;
    // What the first lines of a record begun now say: its head, with the
    // earlier gallery's files of the folder taken over when the word covers
    // them, and what the folder's files were made with.
    std::string anfang(const std::string& canonical, Ordner& state) const;
    bool aufzeichnen(const std::string& folder, const std::string& canonical, Ordner& state, const std::string& name);
    // The folders from the root down to `folder`, named as the files below
    // the root are; none for a folder that is not below it.
    std::vector<std::string> weg(const std::string& folder) const;
    // Gives a folder the run made its record where it has none; false when
    // the folder is not there (yet).
    bool aufzeichnung_beginnen(const std::string& folder);
    int pruefen(const std::string& target, const std::string& new_file, bool uebernahme);
    // True when a folder holds nothing but folders of the program's, hidden
    // entries aside; `any` says whether it holds one. `depth` counts the
    // folders without a record above it.
    bool nur_ordner_des_programms(const std::string& folder, int depth, bool* any);
    // A folder of the program's: with a record of its own, or without one
    // and holding nothing but folders of the program's (at least one), as an
    // older Galvora left a folder where it put only folders. A folder of
    // the user's holds a file of its own or a folder without any sign of the
    // program.
    bool des_programms(const std::string& folder, int depth);
    // True for a folder the run sets up, or one on the way to such a folder.
    bool auf_dem_weg(const std::string& canonical) const;
    bool leeren_in(const std::string& folder, int flags, int depth);

    const LaufAuftrag& job_;
    RunPort& port_;
    mutable std::mutex mutex_;
    bool aktiv_ = false;
    bool galerieform_ = false;
    bool uebernahme_ = false;
    std::string wurzel_;  // canonical
    std::string wurzel_pfad_;  // as given
    std::set<std::string> laufordner_;  // the file folders begun with, canonical, as far as they exist
    std::set<std::string> eingerichtet_;  // as given and canonical
    std::set<std::string> gemacht_;  // made by the run and without a record yet, as named below the root
    std::map<std::string, Ordner> ordner_;
    struct Aufloesung {
        std::string canonical;
        dev_t device = 0;
        ino_t inode = 0;
    };
    std::map<std::string, Aufloesung> aufloesungen_;  // by folder as asked for
};

}  // namespace galvora
