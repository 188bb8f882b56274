#pragma once
// One page file of a gallery while it is written: registered under a free
// output channel number, so that templates write straight into it, with the
// two write forms of the page skeleton (a line ending in CR LF, or text that
// the next write continues). The page is written to a temporary side file and
// only committed into place when it is complete and every write, the close
// included, succeeded: the old page stays when the text is the same (with its
// time, so that a copy of the gallery kept up to date by file times skips
// it), otherwise the side file is renamed over it; replace-if-changed only
// decides whether an unchanged page counts as written. A page that is
// abandoned (a cancelled run, a write error, a full disk) never replaces the
// page that was there. Pages are UTF-8: bytes of a name or a metadata text
// that are not UTF-8 reach the page as U+FFFD.
#include <cstdint>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "foundation/error.h"
#include "foundation/file_helpers.h"
#include "foundation/output_file.h"
#include "profile/settings_table.h"

namespace galvora {


// A page file that could not be made or put into place; carries the page's
// path for the message "ErrHTMLCreateFile".
class SeitendateiFehler : public GalvoraError {
public:
    // The file system's error `ec` (a full disk, a folder that cannot be
    // written) at the page page_path.
    SeitendateiFehler(const std::error_code& ec, std::string page_path)
        : GalvoraError(ErrorInfo{error_number_from_system(ec), "Seitendatei", ec.message(), ec.value()}),
          page_path_(std::move(page_path)) {}
    const std::string& seitenpfad() const { return page_path_; }

private:
    std::string page_path_;
};

class Seitenrueckhalt;

class Seitendatei {
public:
    Seitendatei();
    ~Seitendatei();
    Seitendatei(const Seitendatei&) = delete;
    Seitendatei& operator=(const Seitendatei&) = delete;
    // Moving hands an open page over; a page the target held is abandoned.
    Seitendatei(Seitendatei&& other) noexcept;
    Seitendatei& operator=(Seitendatei&& other) noexcept;

    // Opens the side file of `page_path` for output (created new). Throws
    // SeitendateiFehler with the system's error number when it cannot be made.
    // `page_kind_text` names the kind of page should it fail to take its
    // place at the end of the run; `held` holds the finished page back while
    // it is active (see Seitenrueckhalt).
    void oeffnen(const std::string& page_path, std::string page_kind_text = {}, Seitenrueckhalt* held = nullptr);
    bool offen() const { return stream_ != nullptr; }

    // The output channel under which the page is registered.
    int32_t nummer() const { return number_; }
    const std::string& pfad() const { return page_path_; }

    // The text and CR LF.
    void zeile(std::string_view text);
    // The text without a line end.
    void text(std::string_view text);
    // A line end alone.
    void zeilenende() { text("\r\n"); }
    // The template of a settings entry, run into the page.
    void vorlage(Setting entry);

    // Closes the file and puts it into place, or, while the run holds its
    // pages back, hands the closed file over to be put into place at the
    // run's end (false then). True when the page file changed (only when the
    // text differs). Throws SeitendateiFehler
    // when the file could not be written or put into place (a full disk, a
    // file in the way that is no page of this gallery); the old page stays
    // then and the side file is gone.
    bool uebernehmen();
    // Closes the file and deletes the side file; the old page stays.
    void verwerfen();

private:
    class Puffer;
    void schliessen();

    std::unique_ptr<OutputFile> file_;
    std::unique_ptr<Puffer> puffer_;
    std::unique_ptr<std::ostream> stream_;
    int32_t number_ = 0;
    std::string page_path_;
    std::string page_kind_text_;
    Seitenrueckhalt* held_ = nullptr;
};

// The pages a run holds back: while it is active, a finished page is closed
// but stays in its side file, and takes its place only at the end of the run
// (page_commit.h), once every clone, thumbnail and page it links to has been
// written. A run that could not write everything (a full disk) thus leaves
// the pages of the run before as they were, never pages that link to files
// that are not there.
class Seitenrueckhalt {
public:
    // A finished page waiting for its place.
    struct Seite {
        std::unique_ptr<OutputFile> file;
        std::string page_path;
        std::string page_kind_text;
    };

    bool aktiv = false;
    std::vector<Seite> seiten;
    // The pages the run put into place (also those it found unchanged):
    // only such a page is the run's to name or open.
    std::set<std::string> eingesetzt;
};

// A free output channel number (the lowest from 1 that no open page holds).
int32_t freie_dateinummer();

}  // namespace galvora
