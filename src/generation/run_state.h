#pragma once
// The state of a generation run: the order the main window's start routine
// hands over before it calls the run, the values the run keeps while it works
// and what it leaves for its caller when it ends. The run holds its state in
// its run object (run.h), made afresh for every run.
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/directory_record.h"
#include "foundation/log.h"
#include "generation/run_picture.h"
#include "generation/run_texts.h"
#include "profile/settings_table.h"

namespace galvora {

class CCloneEffekte;

// Set by the start routine before it calls erzeugung_durchfuehren.
struct LaufAuftrag {
    std::string basisverzeichnis;   // the base directory, without a trailing "/"
    std::string cloneverzeichnis;   // the output root, without a trailing "/"
    int32_t auswertelevel = 0;      // 0, 1 or 2
    int32_t loeschoption = 0;       // 64: emptied folders go to the trash
    // The chosen directories, each with its scanned picture list.
    std::vector<Verzeichnissatz> verzeichnisse;
    // Counted below the base directory by the start routine.
    int32_t basis_verzeichnisanzahl = 0;
    int32_t basis_bildanzahl = 0;
    int64_t bildbytes_gesamt = 0;   // the chosen originals' byte total
    // The clone-effect list of the run; the profile's working list when null.
    const CCloneEffekte* effekte = nullptr;
    // Script runs stopped while the start routine read the folders (the
    // oracle); the run counts them with its own.
    int32_t skriptfehler_vorab = 0;
    // Files the oracle's writes were to send to the trash that stay, their
    // names too long for it (Ausgabeaufzeichnung::papierkorbfehler); the run
    // counts them with its own.
    int32_t papierkorbfehler_vorab = 0;
    // The user's word that the run may take over the files of an earlier
    // gallery made without a record (output_record.h).
    bool uebernahme = false;
    // The start routine made the output root for this run.
    bool ausgabe_gemacht = false;
};

// The order the start routine fills before it calls the run; the run reads
// it once, at its start, and works on it through its run object.
LaufAuftrag& lauf_auftrag();

// A value of the run that a watcher on another thread reads while the run
// changes it (laufzustand() below): each read and write is whole. Copied as
// the value it holds.
template <class T>
class Beobachtet {
public:
    Beobachtet(T value = T{}) : value_(value) {}
    Beobachtet(const Beobachtet& other) : value_(other.value_.load()) {}
    Beobachtet& operator=(const Beobachtet& other) {
        value_.store(other.value_.load());
        return *this;
    }
    Beobachtet& operator=(T value) {
        value_.store(value);
        return *this;
    }
    operator T() const { return value_.load(); }
    T operator++() { return ++value_; }

private:
    std::atomic<T> value_;
};

// Why a fault stopped a run, told in the words of the language current when
// it is asked for: a text of the main window's ("Startdialog") with its
// arguments (paths, numbers, shown as they are), and where the file system
// refused, the system's reason after them. None known: an empty text.
struct Laufgrund {
    std::string text;
    std::vector<std::string> argumente;
    int systemfehler = 0;

    bool bekannt() const { return !text.empty(); }
    // Takes `grund` unless one is known already: the first fault counts.
    void setzen(Laufgrund grund) {
        if (!bekannt()) *this = std::move(grund);
    }
};

struct Laufzustand {
    Infotexte texte;

    // Page flags.
    bool HtmlErzeugen = false;
    bool FrameErzeugen = false;
    bool IndexErzeugen = false;
    bool ThumbseitenErzeugen = false;
    bool BildseitenErzeugen = false;

    // Run set-up.
    int32_t ThumbsProZeile = 0;
    int32_t ZeilenProSeite = 0;
    std::string SeitennummernMaske;
    std::string HtmlEndung;
    std::string Browserseite;
    std::string ErstelltAmText;
    std::optional<CStopWatch> stoppuhr;

    // The run's picture object and what its configuration leaves for naming.
    std::shared_ptr<RunPicture> AktuellesBild;
    Bildkonfiguration bildkonfiguration;

    int32_t BilderGesamt = 0;
    Beobachtet<int32_t> BildNummerGesamt = 0;
    // Where the pictures are made before their pages: the running number of
    // the last picture whose turn in the pages has reached its making. The
    // records of the pictures after it show scripts no clone or thumbnail
    // facts yet, as before they were made. -1: every record shows its facts.
    int32_t Faktenstand = -1;
    // Running picture totals of the collected directories (bildsummen).
    std::vector<int64_t> bildsummen;

    // Output folders and link prefixes.
    bool NavErweitert = false;
    bool BildNavErweitert = false;
    std::string ThumbseitenPraefix;
    std::string BildseitenPraefix;
    std::string BildZuThumbPraefix;

    // Run references.
    std::string Indexseitenname;
    std::string Indexverweis;
    Setting up_slot = kNoSetting;  // HTML_UP when the index page is made, else kNoSetting

    // The page being produced ("Thumb", "Image", "Index", "Frame") and the
    // prefix from it to the output root.
    std::string Seitenart;
    std::string Wurzelpraefix;

    // Results counted by the directory loop and the page writers.
    int32_t Clonezaehler = 0;
    int32_t Thumbzaehler = 0;
    int32_t Seitenzaehler = 0;

    // Faults that do not stop the run but leave the gallery short of
    // something; the batch run's exit status reports them.
    int32_t FehlerhafteBilder = 0;  // pictures left out: unreadable or not writable
    // The pictures the run named and then left out of its pages (their clone
    // or thumbnail could not be made), each with the index of its directory:
    // what an earlier run made for them leaves the gallery at the run's end.
    std::vector<std::pair<size_t, std::shared_ptr<ZNImageFile>>> Ausgelassen;
    // Pictures the pages show as they are, of a kind no browser shows (a
    // profile that makes no clones, over TIFFs) or lying on their side (a
    // JPEG turned by its XMP alone).
    int32_t UngezeigteBilder = 0;
    // Scripts stopped by a run-time error or a limit, and writes of scripts
    // that did not take place.
    int32_t Skriptfehler = 0;
    int32_t Schreibfehler = 0;      // pages or files that could not be written
    // Files that had to go to the trash for the run's work and stay where
    // they are (Ausgabeaufzeichnung::papierkorbfehler).
    int32_t Papierkorbfehler = 0;
    // What the run made, for the statistics of a run that stopped early:
    // the pictures processed, their bytes (counted as a complete run counts
    // them) and the directories they lie in.
    int32_t BilderUmgesetzt = 0;
    int64_t BytesUmgesetzt = 0;
    int32_t VerzeichnisseUmgesetzt = 0;
    // Set at the run's completion: the run came to its end (its closing
    // counts), whether it stopped before its end (a stop, an interrupt, a
    // folder or page that could not be made), and whether a fault stopped
    // it (a folder or page that could not be made, an error that broke it
    // off) rather than the user. A run refused before it touched the output
    // has no completion.
    bool abgeschlossen = false;
    bool angehalten = false;
    bool gescheitert = false;
    // The base folder went away during the run (moved, removed, another in
    // its place): said once, and the run stopped as a failed one.
    bool basis_weg = false;
    // What made it fail: the first fault that stopped it.
    Laufgrund grund;

    // True while a run is between its start and its end.
    Beobachtet<bool> aktiv = false;
};

// What a watcher sees of the run in progress.
struct Laufstand {
    bool aktiv = false;
    int32_t BildNummerGesamt = 0;
};

// Where the run in progress stands, for whoever watches it from outside (a
// window test waiting for a picture, on the window's thread while the run
// goes on its own): taken whole at the moment of asking, from any thread;
// an idle state between runs. No part of the run reads it: each is handed
// its run.
Laufstand laufzustand();

// While it lives, `run` is the state laufzustand() shows.
class LaufzustandSichtbar {
public:
    explicit LaufzustandSichtbar(const Laufzustand& run);
    ~LaufzustandSichtbar();
    LaufzustandSichtbar(const LaufzustandSichtbar&) = delete;
    LaufzustandSichtbar& operator=(const LaufzustandSichtbar&) = delete;
};

// The directory loop's state: where it stands, and whether a folder or page
// file could not be made (`abgebrochen`: the run skips its pages and goes to
// the statistics).
struct Schleifenzustand {
    int32_t VerzeichnisAktuell = 0;
    int32_t VerzeichnisVorher = 0;
    int32_t VerzeichnisNachher = 0;
    std::string Webpfad;
    int32_t BilderImPfad = 0;
    int32_t BildNummerImPfad = 0;
    std::string Cloneordner;
    std::string Thumbordner;
    std::string Bildseitenordner;
    bool PfadbalkenAktiv = false;
    bool abgebrochen = false;
};

// What a run leaves for its caller once it has ended: its counts, the faults
// that did not stop it (batch mode's exit status reports them), the page
// the browser opens (none when the run wrote no page), and whether it came
// to its completion and stopped before its end (Laufzustand).
struct Laufergebnis {
    int32_t BilderGesamt = 0;
    int32_t Clonezaehler = 0;
    int32_t Thumbzaehler = 0;
    int32_t Seitenzaehler = 0;
    int32_t FehlerhafteBilder = 0;
    int32_t UngezeigteBilder = 0;
    int32_t Skriptfehler = 0;
    int32_t Schreibfehler = 0;
    int32_t Papierkorbfehler = 0;
    std::string Browserseite;
    bool abgeschlossen = false;
    bool angehalten = false;
    bool gescheitert = false;
    bool basis_weg = false;
    Laufgrund grund;
};

// The outcome of the last run of the program; all zero before the first.
// The run's entry sets it as the run ends, and only there.
const Laufergebnis& laufergebnis();
Laufergebnis laufergebnis_aus(const Laufzustand& run);
void laufergebnis_setzen(Laufergebnis ergebnis);

// A page number written with the run's mask: at least as many digits as the
// mask has zeros (SPLIT_DIGITS 2: page 1 is "01").
std::string seitennummer_text(int32_t number, const std::string& mask);

}  // namespace galvora
