#pragma once
// The steps that the making of the pictures (picture_making.h) and the
// directory loop (directory_loop.h) share: the folders of a directory, its
// display in the window, its variables, a picture's counters, and a
// picture's failure.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/directory_record.h"
#include "foundation/error.h"
#include "foundation/log.h"

namespace galvora {

class RunPort;
struct Lauf;
struct Laufgrund;

// True when the run's base folder is no longer the one it began with: moved
// away (with a gallery inside it, perhaps), removed, or another in its place.
// Its pictures are not where the run reads them, and what it would write
// within it would make the folder again at its old place. The first time,
// the message names the folder and why, the window's log box keeps it, and
// the run stops (CancelRequested) to end as a failed one; after that,
// nothing that fails for it (a picture, a folder, a page) is named on its
// own. Asked before each picture and folder, and by every fault the run
// reports before it reports it.
bool basis_verloren(Lauf& lauf);

// Names a picture that failed in the run's log (the port shows the line too).
void bildfehler_melden(RunPort& port, const ErrorInfo& error, const std::string& err_image);
// A picture whose read gave up for a stop of the run (a metafile's reader
// ended for it): no fault of the picture's, so it is neither counted nor
// named nor asked about; the run stops at its next test. True when `error`
// is such a read's, and then the stop is asked for (CancelRequested).
bool bild_angehalten(const ErrorInfo& error);
// One picture's failure: named in the log and asked about in the window
// program ("Image-Error", OK goes on, Cancel stops), a picture the file
// system would not take once for each reason in a run (the next ones are
// named in the log alone); in batch mode the run cannot wait for an answer,
// so the error goes to the log and the run goes on with the next picture.
// True when the run is to stop.
bool bildfehler_fragen(Lauf& lauf, const ErrorInfo& error, const std::string& err_image);

// A folder of the output that could not be made: the message of `key`
// (%1 the error number, %2 the folder, %3 why, the system's reason where
// the file system refused it), and a line in the run's log, which the
// window's messages of the run keep; the run fails for it (`grund`).
// Returns false.
bool ordnerfehler_melden(RunPort& port, Laufgrund& grund, const char* key, const ErrorInfo& error,
                         const std::string& folder);
// The same for a folder of the run, which names nothing where the base
// folder went away (basis_verloren).
bool ordnerfehler_melden(Lauf& lauf, const char* key, const ErrorInfo& error, const std::string& folder);
// A file of the gallery that could not be written (a page, a decoration
// file): a line in the run's log, with the system's reason.
void schreibfehler_protokollieren(RunPort& port, int system_error, const std::string& file);

// Makes a folder of the loop below the output root and clears it of the
// temporary files a killed run left; false after the message named by key,
// or after the message that the folder leads out of the output.
bool schleifenordner_anlegen(Lauf& lauf, const std::string& path, const char* key, std::string& result);

// The thumbnail folder of directory record d below the output `root`, as its
// creation names it.
std::string thumbnail_ordner(const std::string& root, const Verzeichnissatz& d);
// The folder of directory record d's pages below the output `root`: its own
// with picture pages, else its group's (the page folder at levels 0 and 1).
std::string bildseitenordner(const std::string& root, const Verzeichnissatz& d, bool picture_pages);

// The directory being worked on, in the window: its node in the selection
// tree and the per-directory progress bar on the node's row. `bar_shown`
// tells whether the bar shows (the loop's PfadbalkenAktiv).
class Verzeichnisanzeige {
public:
    Verzeichnisanzeige(RunPort& port, bool& bar_shown) : port_(port), shown_(bar_shown) {}
    // The node scrolled into view, marked as being worked on and selected.
    void betreten(const Verzeichnissatz& d);
    // The bar set to the node's text and the directory's m pictures.
    void zuruecksetzen(const Verzeichnissatz& d, int32_t m);
    // The directory's pictures begin: the bar hides until they look like
    // taking a second.
    void starten();
    // Picture j begins: the bar shows it, where it shows.
    void bild(int32_t j);
    // Picture j of m is done: the bar shows from now on when more than
    // 100 ms have passed and the directory's projected time is a second.
    void nach_bild(int32_t j, int32_t m);
    // The bar hidden and the node marked done.
    void verlassen(const Verzeichnissatz& d);

private:
    RunPort& port_;
    bool& shown_;
    std::optional<CStopWatch> watch_;
};

// The directory variables of directory i of n (full_path, path, the counts
// and byte totals, the absolute paths).
void verzeichnisvariablen_setzen(const Lauf& lauf, int32_t i, int32_t n);

// The counters scripts see for picture j of directory i of n: its running
// number in the run, its number in the directory, the numbers of the
// pictures before and after it (in the directory, or the last (first)
// picture of the directory before (after)), and its place on its thumbnail
// page (row, cell in the row, cell on the page; 0 without thumbnail pages).
struct Zellenlage {
    int32_t zeile = 0;
    int32_t in_zeile = 0;
    int32_t auf_seite = 0;
};
void bildzaehler_setzen(const Lauf& lauf, int32_t i, int32_t n, int32_t j, int32_t nummer, const Zellenlage& zelle);

}  // namespace galvora
