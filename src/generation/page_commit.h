#pragma once
// How the run opens, commits and counts its pages (page_file.h): a page that
// cannot be made or put into place is named in a message and counted as a
// failed write; a page put into place counts among the run's pages. While
// the run holds its pages back (Seitenrueckhalt), they take their places at
// its end.
#include <string>

namespace galvora {

class Seitendatei;
class SeitendateiFehler;
struct Lauf;

// Shows "ErrHTMLCreateFile" for the failed page, with the page kind's text,
// names it in the run's log and counts a failed write.
void seitenfehler_melden(Lauf& lauf, const SeitendateiFehler& error, const std::string& page_kind_text);

// Opens the page; on failure shows "ErrHTMLCreateFile" with the page kind's
// text and returns false.
bool seite_oeffnen(Lauf& lauf, Seitendatei& page, const std::string& page_path, const std::string& page_kind_text);

// Commits a finished page and counts it when it was written: a page found
// with the very text it has stays as it is (whatever HTML_CHANGED says) and
// is no file made. A page that cannot be put into place throws
// SeitendateiFehler.
void seite_uebernehmen(Lauf& lauf, Seitendatei& page);

// Commits and counts like seite_uebernehmen; a failure shows "ErrHTMLCreateFile"
// and returns false.
bool seite_uebernehmen(Lauf& lauf, Seitendatei& page, const std::string& page_kind_text);

// Puts the held pages in place, in the order they were finished, and counts
// them like seite_uebernehmen; with `einsetzen` false (a write of the run
// failed) removes them instead, so the pages there stay. When one of them
// may not take its place (a file there that is not the gallery's), that is
// shown with "ErrHTMLCreateFile", counted as a failed write, and none is put
// in place.
void zurueckgehaltene_seiten_abschliessen(Lauf& lauf, bool einsetzen);

// While it lives, the run's pages are held back. What is still held when it
// ends is put in place, or removed after a failed write.
class SeitenZurueckhalten {
public:
    explicit SeitenZurueckhalten(Lauf& lauf);
    ~SeitenZurueckhalten();
    SeitenZurueckhalten(const SeitenZurueckhalten&) = delete;
    SeitenZurueckhalten& operator=(const SeitenZurueckhalten&) = delete;

private:
    Lauf& lauf_;
};

}  // namespace galvora
