#pragma once
// What a run may make, replace and clean up in its output. A profile may come
// from anyone and may name any folder as the gallery, so the path alone says
// nothing about whose files lie there. Every output folder keeps a hidden
// record (".galvora-record") of the files the program wrote into it, each
// written down before its file takes its place, with what identifies the file
// as the program left it (its inode, size and last-write time to the
// nanosecond). A name alone proves nothing: any file of that name may come
// with a folder copied from elsewhere. A name is proven while its file is the
// one the record identifies; a copy of a record, a record written by hand or
// a file that changed since is not. A folder the program makes gets its
// record as soon as it is there, also where the run puts only folders, and
// the record of the folder it lies in names it, with its inode, as a folder
// the program made:
//  - a file is made only in a folder the run set up (its thumbnail, page,
//    decoration and clone folders) or one the program made or wrote a proven
//    file into;
//  - a file that is there already is replaced, appended to or removed only
//    when its name is on the folder's record and proven. A name without
//    proof (a record of an older Galvora, a gallery copied to another disk)
//    is followed only in the folders the run sets up: what is replaced or
//    removed there on its strength goes to the trash first, and the log says
//    so. A clone or thumbnail named without any identity (an older Galvora's
//    record) is made anew once to see its bytes; one kept as it is without a
//    look (a clone up to date that changed since) keeps its name without
//    proof. No script reads a name without proof;
//  - each name has one standing (Stand below), and one function grants it:
//    only once the program's own bytes are at the place and the file that
//    was there was the program's, held the very bytes made (then it stays,
//    its inode and time with it) or lies whole in the trash. What the trash
//    does not take keeps its place and its standing. In place the program
//    writes only over its own bytes: a file is replaced or appended to in
//    place only where it is the program's own, or a copy an append of this
//    run put there (holding bytes the program did not make, whose original
//    lies whole in the trash: never proof of anything, never read by a
//    script); any other (without proof, an earlier run's copy, a file taken
//    over at the user's word in an earlier run) goes whole to the trash
//    first. Nor does a script's write of the very bytes a file holds prove
//    it, since its text may be the file's own, read or known: the script's
//    file takes the place all the same (what was there goes whole to the
//    trash), as with any other bytes, so that a script sees the same
//    whatever such a file holds;
//  - a clean-up removes the proven names at every depth, and the names
//    without proof of the folders the run sets up (into the trash). It goes
//    into the folders the run sets up, those on their way, and a folder the
//    record names as one the program made; such a folder goes once it is
//    empty, no other. Of a folder without a record nothing of its own goes,
//    and the run's log says so when it holds anything but such folders. A
//    folder the run sets up (and those on its way) is named so in the record
//    above also when it was there before (an older Galvora's, which named
//    none), unless it holds originals or the home: a later clean-up takes it
//    as it takes the folders the run makes;
//  - what the trash cannot take stays where it is, and the log says which
//    trash refused it (or that the file's name is too long for any).
// This is the one gate every file the program replaces, appends to or
// removes goes through: while a record is begun it is the door of
// output_file.h, whatever phase writes, and without one a folder a record
// covers takes nothing. A record names plain file names of its own folder
// only: a line with "/", "." or "..", or a control character is none the
// program writes, and such a record (someone else's, made to name files
// elsewhere) makes the folder one without a record, with a line in the log.
// Where the folder is the program's all the same (the record above names it
// as made by the program, or the record proves a file there: a record of the
// program's that went bad), its files are those of an earlier gallery
// without a record: taken over at the user's word, the bad record going to
// the trash.
// A file with a second name (a hard link) is never appended to.
// A gallery made without a record (by hand, by another program, by a version
// that kept none) is taken over only at the user's word, never a profile's:
// the window asks, a batch run needs a switch of the command line. With it,
// its files are taken over (and recorded) when the run writes a file of the
// same name and kind, provided the output root looks like a gallery (it
// holds the profile's thumbnail or page folder), neither it nor the folder
// is the home folder or above it, and the folder holds no originals of the
// run. A file a script writes is never taken over so. The record of such a
// folder says that the user gave the word, and identifies the files it was
// given for, since the files a run keeps as they are (a clone up to date, an
// unchanged page) are not written and so not recorded: they are taken over in
// a later run without asking again while they are those files, but through
// the trash, since the word covered the run it was given to. A record that
// says the word was given without identifying the files (an older Galvora's)
// counts like a name without proof. A record that says only that its folder
// holds files of an earlier gallery, without the user's word, gives no word:
// its files wait for the user's word as those of a folder without a record do.
// A clone or thumbnail folder's record also says what its files were made
// with (a fingerprint of the settings that shape them), so that a file is
// kept as up to date only while those settings are the same.
#include <sys/types.h>

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "foundation/output_file.h"
#include "generation/output_guard.h"
#include "generation/record_file.h"
#include "generation/trash_steps.h"

namespace galvora {

class RunPort;
struct LaufAuftrag;

class Ausgabeaufzeichnung {
public:
    // A record of the output of the run (or the start routine's scan) that
    // `job` orders: its originals are never taken over. What the record
    // refuses goes to the run's log through `port`.
    Ausgabeaufzeichnung(const LaufAuftrag& job, RunPort& port)
        : job_(job), port_(port), schutz_(port), papierkorb_(port) {}
    ~Ausgabeaufzeichnung();
    Ausgabeaufzeichnung(const Ausgabeaufzeichnung&) = delete;
    Ausgabeaufzeichnung& operator=(const Ausgabeaufzeichnung&) = delete;

    // Begins a run that writes below root into the given folders (they need
    // not exist yet); its own files go straight into `file_folders` (the
    // others hold only folders of it). `gallery_shaped`: the root held the
    // run's thumbnail or page folder before the run began. `uebernahme`: the
    // user's word that the files of an earlier gallery there may be taken
    // over; the records of the folders that hold such files say so from now
    // on. From then until beenden the record is the door every file written
    // goes through (output_file.h): whatever phase writes (the scan with the
    // profile's oracle, the run with its hooks and pages), it asks the
    // record, and files are written beneath the root only.
    void beginnen(const std::string& root, const std::vector<std::string>& folders,
                  const std::vector<std::string>& file_folders, bool gallery_shaped, bool uebernahme);
    // Writes the records of the folders that changed and closes the door,
    // opening the one that was open before.
    void beenden();
    bool aktiv() const;

    // The door: 0 when `new_file` may take the place of `target` at `step`
    // (output_file.h), else an error number, or kKeepTarget. Nothing
    // replaces an original, a folder or a special file, no text a binary
    // file of someone else's (output_guard.h); the rest zulassen decides.
    int tuer(const std::string& target, const std::string& new_file, GuardStep step, GuardAct* act = nullptr);
    // How many files that had to go to the trash for the run to do its work
    // stay where they are since the record was begun: a name too long for
    // the trash, a damaged record of a folder the user's word takes over
    // that the trash did not take, a file an earlier run made that the run
    // takes out of the gallery (entfernen) and that did not go. (What a
    // clean-up leaves, the trash refusing, does not count: the run writes
    // its files anew over it.)
    int32_t papierkorbfehler() const {
        const std::lock_guard lock(mutex_);
        return papierkorb_.bleibende();
    }

    // Notes the originals of the run's picture folders, which the door never
    // lets anything replace (output_guard.h).
    void originale_einrichten(const std::vector<ExtensionEntry>& patterns) { schutz_.einrichten(job_, patterns); }
    bool ist_original(const std::string& path) const { return schutz_.ist_original(path); }

    // How many files of an earlier gallery the file folders given to
    // beginnen hold that the run would take over, had the user given the word
    // for them: not recorded, neither hidden nor a folder. A file in a folder
    // where the run puts only folders is never replaced, so it does not count.
    // A folder in the place of the record of a folder the run sets up counts
    // too: no record can be written there until it goes (to the trash, at the
    // user's word, as a bad record does).
    size_t uebernehmbare_dateien() const;

    // A folder the run sets up (makes, or finds and takes as its own), below
    // the output root: set up once before the run makes it and once after.
    // Each folder on its way that the run made (that was not there the
    // first time) gets its record as soon as it is there, and the record of
    // the folder above names it; the root too when the start routine made it.
    void ordner_einrichten(const std::string& folder);

    // 0 when `target` may be written at `step` (output_file.h), else an error
    // number (EPERM), or kKeepTarget where a file not yet the program's holds
    // the very bytes of `new_file` (it stays, with its proof). `new_file` is
    // the finished file that is to take the target's place, empty when the
    // file is about to be opened, the target itself at an append. Where the
    // file takes its place (or is kept as the run's own), the record names it
    // with its proof first: an identity that only the file put there has.
    // `act`, where an act follows (output_file.h), names the folder it
    // happens in, and gets the file judged there.
    int zulassen(const std::string& target, const std::string& new_file, GuardStep step, GuardAct* act = nullptr);

    // The same for a file a script is about to write: that never takes over
    // a file of an earlier gallery, since a script may name any file there.
    // What the script writes there proves nothing of the file it finds:
    // its text may be the file's own. A record not begun refuses every
    // file (EPERM): a script writes only where a begun record is asked.
    int skript_zulassen(const std::string& target);

    // Removes the temporaries a killed run left in `folder`, a folder the run
    // sets up; a file only named like one goes to the trash, with a line in
    // the log.
    void zwischendateien_entfernen(const std::string& folder);

    // Removes what the record of `folder` names (the program's sub-folders
    // by their own records, and then themselves when empty); `flags` as for
    // verzeichnis_loeschen (the trash). False when the folder has no record
    // and holds something that is not the program's, with a line in the
    // run's log; of its own files nothing is removed then, only the program's
    // sub-folders are cleaned.
    bool leeren(const std::string& folder, int flags);

    // Takes `file`, a file an earlier run made that this run no longer
    // makes, out of the gallery as a clean-up takes a file: a proven one
    // goes (`flags` as for leeren: into the trash), one its record names
    // without proof only into the trash and only in a folder the run sets
    // up. A file the record does not name, a folder and a link stay. The log
    // names the file once it went (a proven one with the line `key`, one
    // without proof as the trash's of any such file); true then. One that
    // was to go and stays (the trash refusing it, a file saved in its place
    // meanwhile) counts for the run's status (papierkorbfehler).
    bool entfernen(const std::string& file, int flags, const char* key);

    // What the gallery holds that the run neither wrote nor kept: of the
    // files a clean-up would take out (leeren: the proven names at every
    // depth below the output root, those without proof in the folders the
    // run sets up), those the door did not let the run place or keep, nor
    // are among `gemacht` (files the run keeps without asking, as it names
    // them: its clones and thumbnails up to date), outside the folders
    // `ausser` (as the run names them) and what lies below them. In the
    // order of the walk, a folder's files together; `eigen` for a proven one.
    struct Liegengeblieben {
        std::string pfad;
        bool eigen = false;
    };
    std::vector<Liegengeblieben> liegengebliebene(const std::set<std::string>& gemacht,
                                                  const std::vector<std::string>& ausser);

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

    // True when `file`, in a folder the run sets up, is named by its folder's
    // record without any identity (a record of an older Galvora's; the
    // program keeps the last identity of a name whose file changed since):
    // a clone or thumbnail kept as up to date unlooked at would keep its
    // name without proof, so it is made anew once.
    bool ohne_beleg(const std::string& file);

    // What a name of a folder's record is to the program, by the file at its
    // place now.
    enum class Stand {
        ungenannt,     // not on the record
        unbelegt,      // listed, but no identity the program left is the file's
        eigen,         // the file the program left there, of its own bytes
        fremde_bytes,  // a file this run put there, holding bytes not of its making
    };
    // The standing of `file` (a path below the output root) in this run.
    Stand stand(const std::string& file);

    // True when the record of `folder` names `name` as a file the program
    // wrote there (the read area takes it, see read_area.h): the file is the
    // program's own (Stand::eigen), nothing less.
    bool verzeichnet(const std::string& folder, const std::string& name);
    // The same, read from the folder's record on disk (no record begun):
    // proven names only.
    static bool auf_platte_verzeichnet(const std::string& folder, const std::string& name);
    // True when `folder` is one the program made or wrote a file into that
    // its record proves.
    static bool auf_platte_aufgezeichnet(const std::string& folder);
    // The names the record of `folder` on disk lists of what is there, with
    // proof or without (none without a record of the program's). A record
    // keeps, as it is read, only the lines of names there: one of millions of
    // names of nothing costs no more than its folder's own files.
    static std::set<std::string> auf_platte_namen(const std::string& folder);

private:
    // What was at a name's place when the program's bytes took it.
    enum class Vorher {
        nichts,         // no file
        eigen,          // the program's own
        fremde_bytes,   // a file the program put there, of bytes not of its making
        gleiche_bytes,  // a file that held the very bytes made: it stays
        papierkorb,     // a file that lies whole in the trash now
        uebernommen,    // a file of an earlier gallery, at the user's word
    };
    // Where the bytes at the place come from.
    enum class Herkunft {
        programm,    // the program made them: a clone, thumbnail, page, decoration file
        skript,      // a script's text
        kopie,       // a copy of the file that was there, for an append
        angehaengt,  // the file that was there, with bytes appended
    };
    // How a file of an earlier gallery may be taken over.
    enum class Uebernahmeweg {
        keiner,
        am_ort,      // at the user's word in this run: replaced in place
        papierkorb,  // at a word of an earlier run: the trash first
    };
    // What the record of a folder says (record_file.h), and what this run
    // knows of the folder besides.
    struct Ordner : Aufzeichnungsinhalt {
        // The files this run put in place that hold bytes not of its making
        // (an append's copy), by name: the program's to replace and append
        // to, never proof. Not written into the record: the next run finds
        // them without proof.
        std::map<std::string, Dateikennung> fremde_bytes;
        // What a file about to be appended to is, until the append is done
        // (its identity changes with it).
        std::map<std::string, Vorher> anhaengend;
        bool ergaenzt = false;  // more than the record on disk says (a foreign
                                // record is written anew once the run records a name)
        // What this run makes the files of a kind with where that differs
        // from what the record says, until it confirms; and whether the
        // record is to say more than it does.
        std::map<std::string, std::string> neu_hergestellt;
        bool hergestellt_ergaenzt = false;
        // This run began the record when it made the folder: it holds the
        // head only, so the first name writes it whole.
        bool nur_kopf = false;
        // A name of the record is proven, or the folder above names this one
        // as made by the program (known once true).
        bool bewiesen = false;
        // Without a record: whether it takes one to name the folders the
        // program makes in it (a folder the run sets up that holds none of
        // the user's originals), once asked.
        std::optional<bool> eintragbar;
        // A folder the run sets up that was there before: whether the
        // record above may name it as made by the program (it holds neither
        // originals nor the home), once asked.
        std::optional<bool> nennbar;
        // The record is none of the program's, but the folder is (see
        // verdorben).
        bool verdorben = false;
        // Such a record was to go to the trash at the user's word, and the
        // trash did not take it: it stays as it is, and nothing is recorded
        // in its place.
        bool bleibt = false;
    };
    Ordner& ordner(const std::string& canonical);
    // The folder's path with every link resolved (empty when it is not
    // there): resolved once, and taken again while the folder is the
    // directory it was then; a folder swapped for another (a link put in its
    // place) is resolved anew. Files are written into a folder only as the
    // kernel reaches it beneath the output root, whatever this path says.
    std::string aufgeloest(const std::string& folder);
    // Reads the folder's record into `state` (record_file.h), and names a
    // record that is none of the program's in the log of `melden`; without
    // `mit_namen` only whether it is the program's and what it says of the
    // folder (an earlier gallery, what its files were made with), not what
    // it says of each name.
    static void lesen(const std::string& canonical, Ordner& state, RunPort* melden, bool mit_namen = true);
    // The folder's record as ordner() takes it: read, and where it is none
    // of the program's, whether the folder is the program's all the same.
    void lesen_und_pruefen(const std::string& canonical, Ordner& state, RunPort* melden,
                           bool mit_namen = true) const;
    // True for a folder whose record is none of the program's (`state` as
    // read) while the folder is: the record above names it as made by the
    // program, or its record proves a file there (a record of the program's
    // that went bad, a line added to it).
    bool verdorben(const std::string& canonical) const;
    // True when the folder's record proves a name, or the record above names
    // the folder as one the program made; `oben` is that record.
    static bool belegt(const std::string& canonical, const Ordner& state, const Ordner& oben);
    bool ordner_belegt(const std::string& canonical, Ordner& state);
    bool darf_anlegen(const std::string& folder, const std::string& canonical);
    // True for a folder the run sets up.
    bool eingerichtet(const std::string& canonical) const;
    // The folders the run sets up, canonical, that hold a folder in the
    // place of their record.
    std::vector<std::string> ordner_statt_aufzeichnung() const;
    // A folder of an earlier gallery, whether the word was given or not.
    bool fruehere_galerie(const std::string& canonical, const Ordner& state) const;
    bool ordner_uebernehmbar(const std::string& canonical, const Ordner& state) const;
    // Notes the user's word in a folder that holds files of an earlier
    // gallery: its record says so, and identifies them.
    void wort_festhalten(const std::string& canonical, Ordner& state) const;
    Uebernahmeweg uebernahmeweg(const std::string& canonical, const Ordner& state, const std::string& name,
                                const Dateikennung& now, const std::string& target,
                                const std::string& new_file) const;
    // Writes `lines` into the folder's record once `change` is made to its
    // state (which happens only when they are written): appended, or the
    // record written anew where it is none of the program's yet.
    template <typename Change>
    bool eintragen(const std::string& folder, const std::string& canonical, Ordner& state, const std::string& lines,
                   Change change);
    // The standing of `name` in `state` while `now` is its file's identity
    // (none: no regular file there). Every question of a name's standing,
    // a read's, a replacement's, an append's, a clean-up's and the run's
    // end's, is answered here.
    static Stand stand_von(const Ordner& state, const std::string& name, const std::optional<Dateikennung>& now);
    // The one place a name gets its standing: the file `proof` identifies
    // (the finished file about to take the place, or the one there) is at
    // the place of `name` with the program's bytes, and what was there
    // before is `vorher`. Its identity is written into the record where the
    // file is the program's own (an append's at the run's end, but for a
    // name new to the record), and noted for the run where it holds bytes
    // not of the program's making. 0, or the error that stopped the record
    // (none: errno, the file's identity could not be taken).
    int zuerkennen(const std::string& folder, const std::string& canonical, Ordner& state, const std::string& name,
                   const std::optional<Dateikennung>& proof, Vorher vorher, Herkunft herkunft);
    // The record of `folder` that is none of the program's goes to the trash
    // (the user's word takes the folder over).
    bool aufzeichnung_in_den_papierkorb(const std::string& folder);
    // Names `path`, a folder below the root (with its identity), in the record
    // of the folder above as one the program made, where that record may
    // name folders; true when it names it so.
    bool oben_nennen(const std::string& path, const Ordnerkennung& made);
    // The folders from the root down to `folder`, named as the files below
    // the root are; none for a folder that is not below it.
    std::vector<std::string> weg(const std::string& folder) const;
    // Gives a folder the run made its record where it has none, and names it
    // in the record of the folder above; false when the folder is not there
    // (yet).
    bool aufzeichnung_beginnen(const std::string& folder);
    int pruefen(const std::string& target, const std::string& new_file, GuardStep step, bool uebernahme,
                GuardAct* act);
    // True when a folder holds nothing of its own: only folders the run sets
    // up, folders on their way and folders that hold a record, hidden
    // entries aside.
    bool nur_ordner_des_programms(const std::string& folder) const;
    // True for a folder the run sets up, or one on the way to such a folder.
    bool auf_dem_weg(const std::string& canonical) const;
    // Cleans the folder open as `dir_fd`, which the record knows as `folder`.
    bool leeren_in(int dir_fd, const std::string& folder, int flags, int depth);
    // The folders a clean-up of `folder` (open as `dir_fd`) goes into: those
    // the record names as made by the program (as their identities show),
    // and those on the way of the folders the run sets up; with whether it
    // made them. None is a link.
    struct Unterordner {
        std::string name;
        bool gemacht = false;
    };
    std::vector<Unterordner> unterordner_zum_leeren(const std::string& folder, Ordner& state, int dir_fd) const;
    void liegengebliebene_in(const std::string& folder, const std::set<std::string>& gemacht,
                             const std::set<std::string>& ausser, int depth, std::vector<Liegengeblieben>& found);

    // Opens the door and the output root while the record is begun, closes
    // them (the ones before opened again) when it ends.
    void tuer_oeffnen(const std::string& root);
    void tuer_schliessen();

    const LaufAuftrag& job_;
    RunPort& port_;
    Ausgabeschutz schutz_;
    mutable std::mutex mutex_;
    bool aktiv_ = false;
    Papierkorbschritte papierkorb_;
    // The door and root open before this record's, while its own are.
    std::optional<std::pair<ReplaceGuard, std::string>> vorige_tuer_;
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
    // The folders, canonical, whose files of an earlier gallery the user's
    // word of this run covers (the run asked for it).
    std::set<std::string> wort_fuer_;
    // The targets the door let the run place or keep, as named.
    std::set<std::string> diesmal_;
    // Targets about to get a file of a script's or a copy of the file there
    // (whose bytes the program did not make): such a file found holding the
    // very bytes proves nothing, and what it replaces goes to the trash
    // whatever it holds. Taken at the target's next step that places it.
    std::map<std::string, Herkunft> herkunft_;
};

// Where the run's record begins: the output root, the folders the run sets
// up below it (need not exist yet), those of them (or the root) its own files
// go straight into, whether the root held the run's thumbnail or page folder
// before the run (a gallery made without a record), and whether the user gave
// the word to take such a gallery over.
struct Aufzeichnungsbeginn {
    std::string root;
    std::vector<std::string> folders;
    std::vector<std::string> file_folders;
    bool gallery_shaped = false;
    bool uebernahme = false;
};

// While it lives, the record is begun (and with it its door stands over
// every file written below the output root); at its end the record is
// written and the door closes.
class AufzeichnungAktiv {
public:
    AufzeichnungAktiv(Ausgabeaufzeichnung& record, const Aufzeichnungsbeginn& beginning) : record_(record) {
        record.beginnen(beginning.root, beginning.folders, beginning.file_folders, beginning.gallery_shaped,
                        beginning.uebernahme);
    }
    ~AufzeichnungAktiv() { record_.beenden(); }
    AufzeichnungAktiv(const AufzeichnungAktiv&) = delete;
    AufzeichnungAktiv& operator=(const AufzeichnungAktiv&) = delete;

private:
    Ausgabeaufzeichnung& record_;
};

}  // namespace galvora
