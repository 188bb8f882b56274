/*
 * Builds the text of each shipped profile in memory from the shared profile state. Each text
 * function loads the default profile with profil_laden(nullptr). It then writes settings by key
 * through set(); set_common adds the templates and script module all profiles share, and the album
 * or gallery function adds its own settings and, for the gallery, a frame and a text stamp as
 * clone effects. finish() commits the changes, writes the version and serializes settings, clone
 * effects and modules. Because all of this goes through global profile state, one text must be
 * built completely before the next one starts. shipped_profiles() and shipped_module_text() give
 * the test the texts it compares with the files and with the reloaded modules.
 */
#include "shipped_profiles.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "profile/border.h"
#include "profile/picture_effect.h"
#include "profile/profile_file.h"
#include "profile/profile_lists.h"
#include "profile/profiles.h"
#include "profile/settings_table.h"
#include "profile/text_stamp.h"

namespace galvora::testing {
namespace {

// Profile values and module texts break their lines with CR LF.
std::string crlf(std::string_view text) {
    // The result has the input's characters in the same order, with a CR inserted before each LF.
    std::string out;
    // Reserves room for about one extra CR per 16 characters; for a 160-character text that is 170
    // bytes. A text with more line breaks simply makes the string grow.
    out.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        // Each LF gets a CR before it, so "a\nb" becomes "a\r\nb". The input is expected to break
        // its lines with bare LF, as every text in this file does; a "\r\n" already in the input
        // would come out as "\r\r\n".
        if (c == '\n') out += '\r';
        // Every character, the LF included, is copied after the optional CR.
        out += c;
    }
    // An empty input gives an empty string.
    return out;
}

// Stores one profile value by its key. It searches setting_definitions() linearly for an entry
// whose key equals `key` and writes the CRLF form of `value` to that entry's index. Callers can
// therefore write templates with plain "\n". A misspelt key stores nothing and fails the running
// test, instead of being dropped silently.
void set(std::string_view key, std::string_view value) {
    // Only the first definition with a matching key is used, because the loop returns right after
    // it.
    for (const SettingDefinition& definition : setting_definitions()) {
        if (key == definition.key) {
            // The value is converted here, so every setting, templates included, reaches the
            // profile with CR LF line breaks, the same as the module text.
            profilwert_setzen(definition.index, crlf(value));
            // Returning here keeps the failure below only for keys that no definition has.
            return;
        }
    }
    // ADD_FAILURE records a nonfatal failure with the unknown key and lets the test go on, so one
    // run reports every bad key, not just the first.
    ADD_FAILURE() << "no setting " << key;
}

// Helpers of the page templates, in the profile's own script language, for
// both languages: a line that starts with "de|" or "en|" belongs to the
// module of that language only. They read only the metadata that the
// picture carries, so that a picture without EXIF or IPTC data records no
// run-time error.
constexpr std::string_view kModule = R"zs(de|// Hilfen der Seitenvorlagen: HTML-Maskierung, Namen und Anzahlen,
de|// Aufnahmedaten aus EXIF und IPTC. Gelesen wird nur, was das Bild enthält.
de|// Die Texte für Besucher stehen in den Vorlagen und hier in base_name,
de|// taken, picture_details, trail und click_title.
en|// Helpers of the page templates: HTML escaping, names and counts, shooting
en|// data from EXIF and IPTC. Only what the picture holds is read.
en|// The texts visitors read stand in the templates and here in base_name,
en|// taken, picture_details, trail and click_title.

de|// Text für HTML: & < > und " als Entitäten.
en|// Text for HTML: & < > and " as entities.
function esc(t)
{
  if (type(t) != @STRING && type(t) != @INTEGER && type(t) != @DOUBLE) return "";
  t = string(t);
  t = replace(t, "&", "&amp;");
  t = replace(t, "<", "&lt;");
  t = replace(t, ">", "&gt;");
  return replace(t, """", "&quot;");
}

de|// Anzahl mit ihrem Wort: "1 Bild", "12 Bilder"
en|// A count with its word: "1 picture", "12 pictures"
function counted(n, one, many)
{
  if (n == 1) return "1 " + one;
  return string(n) + " " + many;
}

de|// Name des Basisordners
en|// Name of the base folder
function base_name()
{
  global base_absolute;
  n = filenamepart(base_absolute, @FILENAME);
  e = filenamepart(base_absolute, @FILETYPE);
  if (type(n) != @STRING) n = "";
  if (type(e) == @STRING && e != "") n = n + "." + e;
de|  if (n == "") n = "Bilder";
en|  if (n == "") n = "Pictures";
  return n;
}

de|// Name des Albums; auf Ebene 0 ist das Album der Basisordner selbst.
en|// Name of the album; at level 0 the album is the base folder itself.
function album_name()
{
  global path;
  if (path == "" || path == ".") return base_name();
  return path;
}

de|// Titel einer Übersichtsseite
en|// Title of a thumbnail page
function album_title()
{
  global path;
  if (path == "" || path == ".") return base_name();
  return path + " – " + base_name();
}

de|// @TRUE, wenn t nicht leer ist und nur aus Ziffern besteht
en|// @TRUE when t is not empty and holds digits only
function digits_only(t)
{
  if (type(t) != @STRING || t == "") return @FALSE;
  for (i = 1; i <= len(t); i = i + 1)
    if (index("0123456789", mid(t, i, 1)) == 0) return @FALSE;
  return @TRUE;
}

de|// @TRUE, wenn der Hauptteil der EXIF-Daten den Eintrag tag enthält
en|// @TRUE when the main part of the EXIF data holds the entry tag
function has_exif(tag)
{
  n = exifcount(@MAIN);
  if (type(n) != @INTEGER) return @FALSE;
  for (i = 1; i <= n; i = i + 1)
    if (exiftag(i) == tag) return @TRUE;
  return @FALSE;
}

de|// Wert eines EXIF-Eintrags als Text; "", wenn das Bild ihn nicht hat
en|// Value of an EXIF entry as text; "" when the picture lacks it
function exif_text(tag)
{
  if (!has_exif(tag)) return "";
  v = exif(tag);
  if (type(v) != @STRING && type(v) != @INTEGER && type(v) != @DOUBLE) return "";
  return trim(string(v));
}

de|// Wert eines IPTC-Datensatzes; "", wenn das Bild ihn nicht hat
en|// Value of an IPTC dataset; "" when the picture lacks it
function iptc_text(dataset)
{
  if (iptccount(dataset) < 1) return "";
  v = iptc(dataset);
  if (type(v) != @STRING) return "";
  return trim(v);
}

de|// Die Werte eines wiederholten IPTC-Datensatzes, jeder für sich (ein
de|// Stichwort darf selbst ein Komma enthalten), durch t verbunden
en|// The values of a repeated IPTC dataset, each on its own (a keyword may
en|// hold a comma itself), joined by t
function iptc_values(dataset, t)
{
  out = "";
  for (i = 1; i <= iptccount(dataset); i = i + 1) {
    v = trim(iptc(dataset, i));
    if (v != "") out = out + (out == "" ? "" : t) + v;
  }
  return out;
}

de|// @TRUE, wenn der GPS-Teil der EXIF-Daten den Eintrag tag enthält
en|// @TRUE when the GPS part of the EXIF data holds the entry tag
function has_gps(tag)
{
  n = exifcount(@GPS);
  if (type(n) != @INTEGER) return @FALSE;
  for (i = 1; i <= n; i = i + 1)
    if (exiftag(i, @GPS) == tag) return @TRUE;
  return @FALSE;
}

de|// Zahl eines EXIF-Bruchs "Zähler/Nenner"; 0, wenn keine Zahl
en|// Number of an EXIF fraction "numerator/denominator"; 0 when it is none
function fraction(r)
{
  z = split(r, "/", 1);
  n = split(r, "/", 2);
  if (!digits_only(z)) return 0.0;
  if (n == "") return double(z);
  if (!digits_only(n)) return 0.0;
  if (double(n) == 0) return 0.0;
  return double(z) / double(n);
}

de|// @TRUE, wenn r ein EXIF-Bruch "Zähler/Nenner" ist, dessen Nenner nicht 0 ist
en|// @TRUE when r is an EXIF fraction "numerator/denominator" whose denominator is not 0
function is_fraction(r)
{
  if (type(r) != @STRING) return @FALSE;
  z = split(r, "/", 1);
  n = split(r, "/", 2);
  return digits_only(z) && digits_only(n) && double(n) != 0;
}

de|// Zahl mit höchstens einer Nachkommastelle: 5.6, 8, 10.3
en|// Number with at most one decimal: 5.6, 8, 10.3
function one_decimal(x)
{
  t = format("%.1!", x);
  if (mid(t, len(t) - 1) == ".0") t = mid(t, 1, len(t) - 2);
  return t;
}

function exposure()
{
  x = fraction(exif_text(33434));
  if (x <= 0) return "";
  if (x < 0.25001) return "1/" + format("%!", 1 / x) + " s";
  return one_decimal(x) + " s";
}

function aperture()
{
  x = fraction(exif_text(33437));
  if (x <= 0) return "";
  return "f/" + one_decimal(x);
}

function focal_length()
{
  x = fraction(exif_text(37386));
  if (x <= 0) return "";
  return one_decimal(x) + " mm";
}

function iso()
{
  v = split(exif_text(34855), ",", 1);
  if (!digits_only(v) || v == "0") return "";
  return "ISO " + v;
}

de|// t ohne die Endung s, ohne Rücksicht auf Groß- und Kleinschreibung
en|// t without the ending s, in any letter case
function without_suffix(t, s)
{
  if (len(t) > len(s) && lower(mid(t, len(t) - len(s) + 1)) == lower(s))
    return trim(mid(t, 1, len(t) - len(s)));
  return t;
}

de|// Hersteller ohne seine Rechtsform: "CASIO COMPUTER CO.,LTD" wird zu
de|// "CASIO COMPUTER", "OLYMPUS IMAGING CORP." zu "OLYMPUS"
en|// The maker without its legal form: "CASIO COMPUTER CO.,LTD" becomes
en|// "CASIO COMPUTER", "OLYMPUS IMAGING CORP." becomes "OLYMPUS"
function maker()
{
  forms = "Ltd.|Ltd|Co.|Co|Corporation|Corp.|Corp|Inc.|Inc|Company|GmbH|AG|Imaging|Camera";
  h = trim(replace(exif_text(271), ",", " "));
  for (k = ""; k != h; ) {
    k = h;
    for (i = 1; split(forms, "|", i) != ""; i = i + 1) h = without_suffix(h, " " + split(forms, "|", i));
  }
  return h;
}

de|// Kamera: das Modell, mit dem Hersteller davor, wo das Modell ihn nicht nennt
en|// Camera: the model, with the maker before it where the model does not name it
function camera()
{
  h = maker();
  m = exif_text(272);
  if (m == "") return h;
  for (i = 1; split(h, " ", i) != ""; i = i + 1) {
    w = lower(split(h, " ", i));
    if (len(w) > 1 && index(lower(m), w) > 0) return m;
  }
  return trim(h + " " + m);
}

function lens()
{
  o = exif_text(42036);
  if (o == "----") return "";
  return o;
}

de|// @TRUE, wenn t aus n Ziffern besteht und als Zahl von a bis b reicht
en|// @TRUE when t is n digits whose number lies from a to b
function number_in(t, n, a, b)
{
  return len(t) == n && digits_only(t) && integer(t) >= a && integer(t) <= b;
}

de|// Ein Zeitpunkt in der Form von HTML, so genau, wie die Teile gültig sind:
de|// "2008-01-22T03:28", "2008-01-22", "2008-01" oder "2008"; sonst ""
en|// A point in time in the form HTML takes, as exact as its parts are valid:
en|// "2008-01-22T03:28", "2008-01-22", "2008-01" or "2008"; else ""
function iso_time(j, mo, t, h, mi)
{
  if (!number_in(j, 4, 1, 9999)) return "";
  if (!number_in(mo, 2, 1, 12)) return j;
  if (!number_in(t, 2, 1, 31)) return j + "-" + mo;
  if (!number_in(h, 2, 0, 23) || !number_in(mi, 2, 0, 59)) return j + "-" + mo + "-" + t;
  return j + "-" + mo + "-" + t + "T" + h + ":" + mi;
}

de|// Aufnahmezeitpunkt aus EXIF, sonst aus dem IPTC-Datum (und seiner Uhrzeit)
en|// Time taken from EXIF, else from the IPTC date (and its time)
function taken_iso()
{
  for (i = 1; i <= 2; i = i + 1) {
    d = exif_text(i == 1 ? 36867 : 36868);
    e = iso_time(mid(d, 1, 4), mid(d, 6, 2), mid(d, 9, 2), mid(d, 12, 2), mid(d, 15, 2));
    if (e != "") return e;
  }
  d = iptc_text(55);
  t = iptc_text(60);
  return iso_time(mid(d, 1, 4), mid(d, 5, 2), mid(d, 7, 2), mid(t, 1, 2), mid(t, 3, 2));
}

de|// Aufnahmezeitpunkt als <time>: "22. Januar 2008, 03:28", ohne Uhrzeit
de|// "22. Januar 2008", ohne Tag "Januar 2008"
en|// Time taken as <time>: "22 January 2008, 03:28", without the time
en|// "22 January 2008", without the day "January 2008"
function taken()
{
  e = taken_iso();
  if (e == "") return "";
de|  months = "Januar,Februar,März,April,Mai,Juni,Juli,August,September,Oktober,November,Dezember";
en|  months = "January,February,March,April,May,June,July,August,September,October,November,December";
  t = mid(e, 1, 4);
  if (len(e) >= 7) t = split(months, ",", integer(mid(e, 6, 2))) + " " + t;
de|  if (len(e) >= 10) t = string(integer(mid(e, 9, 2))) + ". " + t;
en|  if (len(e) >= 10) t = string(integer(mid(e, 9, 2))) + " " + t;
  if (len(e) > 10) t = t + ", " + mid(e, 12, 5);
  return "<time datetime=""" + e + """>" + t + "</time>";
}

de|// Eine Koordinate des Aufnahmeorts (2 Breite, 4 Länge) in Grad mit
de|// Vorzeichen, Süden und Westen negativ, auf sechs Stellen nach dem Punkt
de|// (rund 10 cm); "", wenn das Bild sie nicht in Grad, Minuten und Sekunden hält.
de|// exifnice gibt die Grad ohne Vorzeichen; die Halbkugel nennt das Tag davor
de|// (1 neben der Breite, 3 neben der Länge) mit N, S, E oder W.
en|// A coordinate of the place taken (2 latitude, 4 longitude) in signed
en|// degrees, south and west negative, to six places after the point (about
en|// 10 cm); "" when the picture does not hold it in degrees, minutes and seconds.
en|// exifnice gives the degrees unsigned; the tag before it (1 beside the
en|// latitude, 3 beside the longitude) names the half of the globe: N, S, E or W.
function coordinate(tag)
{
  if (!has_gps(tag) || exifcomponentcount(tag, @GPS) != 3) return "";
  for (i = 1; i <= 3; i = i + 1)
    if (!is_fraction(exif(tag, i, @GPS))) return "";
  x = exifnice(tag, 0, 2, @GPS);
  if (type(x) != @DOUBLE) return "";
  r = "";
  if (has_gps(tag - 1)) r = exif(tag - 1, @GPS);
  if (type(r) != @STRING) r = "";
  r = lower(mid(trim(r), 1, 1));
  if (r == "s" || r == "w") x = -x;
  t = format("%.6!", x);
  while (mid(t, len(t)) == "0") t = mid(t, 1, len(t) - 1);
  if (mid(t, len(t)) == ".") t = mid(t, 1, len(t) - 1);
  if (t == "-0") t = "0";
  return t;
}

de|// Aufnahmeort als Verweis auf die Karte; "" ohne Ort (und bei 0, 0: dort
de|// steht eine Kamera, die keinen Ort fand). Nur mit "Exif/IPTC-Informationen
de|// und Kommentare erhalten" (CLONE_METADATA=1): Ohne den Schalter verrät die
de|// Seite nicht, wo das Foto entstand, so wenig wie sein Clone.
en|// The place taken as a link to the map; "" without a place (and at 0, 0,
en|// where a camera stands that found no place). Only with "Keep Exif/IPTC
en|// information and comments" (CLONE_METADATA=1): without it the page does
en|// not tell where the photo was taken, no more than its clone does.
function place(title)
{
  global clone_metadata;
  if (clone_metadata != 1) return "";
  b = coordinate(2);
  l = coordinate(4);
  if (b == "" || l == "" || (b == "0" && l == "0")) return "";
  return "<a class=""ort"" href=""https://www.openstreetmap.org/?mlat=" + b + "&amp;mlon=" + l + "#map=15/" + b
    + "/" + l + """ title=""" + title + """>" + b + ", " + l + "</a>";
}

de|// Der Urheber: IPTC-Fotograf, sonst EXIF-Künstler
en|// The author: the IPTC by-line, else the EXIF artist
function byline()
{
  t = iptc_values(80, ", ");
  if (t == "") t = exif_text(315);
  return t;
}

de|// Der Urheberrechtsvermerk: EXIF (sein erster Teil, der des Fotografen),
de|// sonst IPTC
en|// The copyright notice: EXIF (its first part, the photographer's), else IPTC
function copyright_text()
{
  w = "";
  if (has_exif(33432)) w = exifnice(33432, 0, 1);
  if (type(w) != @STRING) w = "";
  w = trim(w);
  if (w == "") w = iptc_text(116);
  return w;
}

de|// Der Vermerk, wie er gezeigt wird: mit "©" davor, wo er selbst keins trägt
en|// The notice as shown: with "©" before it where it carries none itself
function copyright_line()
{
  w = copyright_text();
  if (w == "") return "";
  l = lower(w);
  if (index(w, "©") > 0 || index(l, "(c)") > 0 || index(l, "copyright") > 0) return w;
  return "© " + w;
}

de|// @TRUE, wenn t eine Jahreszahl von 1800 bis 2099 für sich enthält
en|// @TRUE when t holds a year from 1800 to 2099 on its own
function holds_year(t)
{
  n = 0;
  for (i = 1; i <= len(t) + 1; i = i + 1) {
    c = mid(t, i, 1);
    if (c != "" && index("0123456789", c) > 0) {
      n = n + 1;
      continue;
    }
    if (n == 4 && number_in(mid(t, i - 4, 4), 4, 1800, 2099)) return @TRUE;
    n = 0;
  }
  return @FALSE;
}

de|// Titel des Bildes: IPTC-Objektname oder -Überschrift, sonst der Dateiname
en|// Title of the picture: the IPTC object name or headline, else the file name
function picture_title()
{
  global file;
  t = iptc_text(5);
  if (t == "") t = iptc_text(105);
  if (t == "") t = file;
  return t;
}

de|// Angaben zum Bild: Titel, Bildunterschrift, Aufnahmedaten und -ort,
de|// Fotograf und Urheberrecht, Stichwörter
en|// Details of the picture: title, caption, shooting data and place,
en|// photographer and copyright, keywords
function picture_details()
{
  t = "<h1>" + esc(picture_title()) + "</h1>";
  u = iptc_text(120);
  if (u != "") t = t + "<p class=""text"">" + esc(u) + "</p>";
  z = "";
  a = taken();
  if (a != "") z = z + "<li>" + a + "</li>";
de|  a = place("Aufnahmeort auf der Karte");
en|  a = place("Where it was taken, on the map");
  if (a != "") z = z + "<li>" + a + "</li>";
  a = camera();
  if (a != "") z = z + "<li>" + esc(a) + "</li>";
  a = lens();
  if (a != "") z = z + "<li>" + esc(a) + "</li>";
  w = "";
  a = exposure();
  if (a != "") w = a;
  a = aperture();
  if (a != "") w = w + (w == "" ? "" : " · ") + a;
  a = iso();
  if (a != "") w = w + (w == "" ? "" : " · ") + a;
  a = focal_length();
  if (a != "") w = w + (w == "" ? "" : " · ") + a;
  if (w != "") z = z + "<li>" + w + "</li>";
  a = byline();
de|  if (a != "") z = z + "<li>Foto: " + esc(a) + "</li>";
en|  if (a != "") z = z + "<li>Photo: " + esc(a) + "</li>";
  a = copyright_line();
  if (a != "") z = z + "<li>" + esc(a) + "</li>";
  if (z != "") t = t + "<ul class=""exif"">" + z + "</ul>";
  z = "";
  for (i = 1; i <= iptccount(25); i = i + 1) {
    a = trim(iptc(25, i));
    if (a != "") z = z + "<li>" + esc(a) + "</li>";
  }
de|  if (z != "") t = t + "<ul class=""stichwoerter"" aria-label=""Stichwörter"">" + z + "</ul>";
en|  if (z != "") t = t + "<ul class=""stichwoerter"" aria-label=""Keywords"">" + z + "</ul>";
  return t;
}

de|// Pfadleiste: Alben, Gruppe, Album und auf Bildseiten das Bild
en|// Breadcrumb trail: albums, group, album and on picture pages the picture
function trail(picture_page)
{
  global index_ref, up_ref, parent_path;
de|  albums = "Alben";
en|  albums = "Albums";
  up = " data-nav=""up""";
  t = "<ol>";
  if (index_ref != "")
    t = t + "<li><a href=""" + index_ref + """" + (picture_page ? "" : up) + ">" + albums + "</a></li>";
  if (parent_path != "") t = t + "<li>" + esc(parent_path) + "</li>";
  if (!picture_page) return t + "<li aria-current=""page"">" + esc(album_name()) + "</li></ol>";
  if (up_ref != "") t = t + "<li><a href=""" + up_ref + """" + up + ">" + esc(album_name()) + "</a></li>";
  else t = t + "<li>" + esc(album_name()) + "</li>";
  return t + "<li aria-current=""page"">" + esc(picture_title()) + "</li></ol>";
}

de|// Vorschaubild einer Kachel: Breite je 1000 der Höhe
en|// Thumbnail of a tile: its width per 1000 of its height
function tile_ratio()
{
  global thumb_dimx, thumb_dimy;
  if (thumb_dimy < 1) return 1500;
  return thumb_dimx * 1000 / thumb_dimy;
}

de|// Die ersten n Bilder eines Albums füllen den ersten Bildschirm: Sie lädt der
de|// Browser sofort, die übrigen erst, wenn sie beim Blättern näher kommen.
en|// The first n pictures of an album fill the first screen: they load at once,
en|// the others only as they come near while the visitor scrolls.
function lazy_after(n)
{
  global count_cur_file;
  if (count_cur_file > n) return " loading=""lazy""";
  return "";
}

de|// Das schärfere Bild neben dem Vorschaubild von Bild b des Albums d, für
de|// Bildschirme, die mehr Pixel verlangen: srcset mit dem Clone und sizes,
de|// die Breite, die das Bild einnimmt, auf dem Telefon (phone: Bedingung und
de|// Länge) und im Fenster (desktop: Pixel, höchstens die Breite des
de|// Vorschaubilds, so dass ein Bildschirm mit einfacher Pixeldichte stets das
de|// Vorschaubild lädt). Nichts, wenn der Clone nicht breiter ist oder das
de|// Vorschaubild nicht verkleinert wurde (dann ist der Clone nur vergrößert).
en|// The sharper picture beside the thumbnail of picture b of album d, for
en|// screens that ask for more pixels: srcset with the clone, and sizes, the
en|// width the picture takes on a phone (phone: condition and length) and in a
en|// window (desktop: pixels, at most the thumbnail's width, so that a screen
en|// of device scale 1 always loads the thumbnail). Nothing when the clone is
en|// no wider, or the thumbnail was not made smaller (the clone is then only
en|// the picture made larger).
function sharper(d, b, phone, desktop)
{
  global thumb_dim;
  w = imageinfo(d, b, @THUMBDIMX);
  h = imageinfo(d, b, @THUMBDIMY);
  c = imageinfo(d, b, @DIMX);
  r = imageinfo(d, b, @REF);
  t = imageinfo(d, b, @THUMBREF);
  if (type(w) != @INTEGER || type(h) != @INTEGER || type(c) != @INTEGER) return "";
  if (type(r) != @STRING || r == "" || type(t) != @STRING || t == "") return "";
  if (c <= w || max(w, h) < thumb_dim) return "";
  return " srcset=""" + t + " " + w + "w, " + r + " " + c + "w"" sizes=""" + phone + ", " + min(w, desktop)
    + "px""";
}

de|// Merkt sich auf der Bildseite die längere Seite des Originals, bei den
de|// ersten Bildern jedes Albums: Die Übersicht der Alben, die nach allen
de|// Bildseiten entsteht, wählt danach ihre Titelbilder. Schreibt nichts.
en|// Notes on the picture page the longer side of the original, for the first
en|// pictures of each album: the overview of the albums, made after every
en|// picture page, chooses its covers by them. Writes nothing.
function note_original()
{
  global originals, count_cur_path, count_cur_file, dimx_original, dimy_original;
  if (count_cur_file <= 20) originals[count_cur_path + "/" + count_cur_file] = max(dimx_original, dimy_original);
  return "";
}

de|// Die längere Seite des Originals von Bild b des Albums d; 0, wenn unbekannt
en|// The longer side of the original of picture b of album d; 0 when unknown
function original_side(d, b)
{
  global originals;
  v = originals[d + "/" + b];
  if (type(v) != @INTEGER) return 0;
  return v;
}

de|// Titelbild des Albums d, unter seinen ersten Bildern die groß genug sind
de|// (die längere Seite mindestens halb so lang wie die längste unter ihnen,
de|// so dass ein kleines Bild nicht Titelbild eines Albums großer Fotos wird):
de|// das erste Querformat, sonst das erste; nach den ersten n Alben lädt es
de|// der Browser erst, wenn es beim Blättern näher kommt. phone und desktop
de|// wie bei sharper.
en|// Cover of album d, among its first pictures those large enough (the
en|// longer side at least half as long as the longest among them, so that a
en|// small picture does not become the cover of an album of large photos):
en|// the first landscape picture, else the first; after the first n albums it
en|// loads only as it comes near while the visitor scrolls. phone and desktop
en|// as for sharper.
function cover(d, n, phone, desktop)
{
  c = dirinfo(d, @COUNT);
  if (type(c) != @INTEGER || c < 1) return "";
  c = min(c, 20);
  longest = 0;
  for (i = 1; i <= c; i = i + 1) longest = max(longest, original_side(d, i));
  b = 0;
  for (i = 1; i <= c && b == 0; i = i + 1)
    if (2 * original_side(d, i) >= longest && imageinfo(d, i, @THUMBDIMX) > imageinfo(d, i, @THUMBDIMY)) b = i;
  for (i = 1; i <= c && b == 0; i = i + 1)
    if (2 * original_side(d, i) >= longest) b = i;
  r = imageinfo(d, b, @THUMBREF);
  if (type(r) != @STRING || r == "") return "";
  return "<img src=""" + r + """" + sharper(d, b, phone, desktop) + " width=""" + imageinfo(d, b, @THUMBDIMX)
    + """ height=""" + imageinfo(d, b, @THUMBDIMY) + """ alt=""""" + (d > n ? " loading=""lazy""" : "") + ">";
}

de|// Klick auf das Bild: zum nächsten Bild, nach dem letzten zur Übersicht
en|// A click on the picture: to the next picture, after the last to the overview
function click_ref()
{
  global next_ref, up_ref;
  if (next_ref != "") return next_ref;
  return up_ref;
}

function click_title()
{
  global next_ref;
de|  if (next_ref != "") return "Nächstes Bild";
de|  return "Zur Übersicht";
en|  if (next_ref != "") return "Next picture";
en|  return "To the overview";
}

de|// Das Bild auf seiner Seite nie größer, als es aufgenommen wurde: Ist der
de|// Clone größer als sein Original, zeigt die Bühne ihn in dessen Größe.
en|// The picture on its page never larger than it was taken: a clone larger
en|// than its original is shown on the stage at the original's size.
function size_limit()
{
  global dimx, dimy, dimx_original, dimy_original;
  c = max(dimx, dimy);
  o = max(dimx_original, dimy_original);
  if (c < 1 || o < 1 || o >= c) return "";
  return " style=""--max-width:" + string(dimx * o / c) + "px""";
}

de|// Das nächste Bild des Albums schon laden, während dieses betrachtet wird
en|// Loads the album's next picture while this one is looked at
function prefetch_next()
{
  global count_cur_path, count_cur_file, count_files;
  if (count_cur_file >= count_files) return "";
  r = imageinfo(count_cur_path, count_cur_file + 1, @REF);
  if (type(r) != @STRING || r == "") return "";
  return format("%\") + "<link rel=""prefetch"" href=""" + r + """>";
}

de|// Text des Schriftzugs: © Jahr der Aufnahme und Fotograf aus den
de|// Bilddaten, mit einem Leerzeichen Rand. Ein Jahr, das der Vermerk schon
de|// nennt, steht nicht zweimal da; ohne Aufnahmedatum steht keins da, ohne
de|// Jahr und Namen kein Schriftzug.
en|// Text of the stamp: © the year taken and the photographer from the
en|// picture's data, with a blank for a margin. A year the notice names
en|// already does not stand there twice; without a date taken there is none,
en|// without year and name no stamp.
function stamp_text()
{
  w = copyright_text();
  if (w == "") w = exif_text(315);
  if (w == "") w = iptc_values(80, ", ");
  w = replace(w, "©", "");
  w = replace(w, "(c)", "");
  w = replace(w, "(C)", "");
  w = trim(replace(w, "Copyright", ""));
  j = mid(taken_iso(), 1, 4);
  if (j != "" && !holds_year(w)) w = trim(j + " " + w);
  if (w == "") return "";
  return " © " + w + " ";
}
)zs";

// The module's text for one language: the lines of both, and those marked
// for this language without their mark.
std::string module_in(std::string_view language) {
    // The mark of the wanted language, for example "de|" for German or "en|" for English.
    const std::string mark = std::string(language) + "|";
    std::string out;
    // Index of the first character of the line being read.
    size_t start = 0;
    while (start < kModule.size()) {
        // The raw module string ends in a newline, so each of its lines, the last included, ends
        // at a '\n'. The npos case still covers a text that does not end in one.
        size_t end = kModule.find('\n', start);
        if (end == std::string_view::npos) end = kModule.size();
        // The view spans the line without its newline.
        std::string_view line = kModule.substr(start, end - start);
        // Moves past the newline. After the last line, start reaches or passes the size and the
        // loop ends.
        start = end + 1;
        // A line counts as marked only when its third character is '|' and it begins with "de" or
        // "en". Lines such as "function esc(t)" are unmarked and go to both languages unchanged.
        if (line.size() >= 3 && line[2] == '|' && (line.starts_with("de") || line.starts_with("en"))) {
            // A line marked for the other language is dropped. In the German text "en|// Text for
            // HTML: ..." disappears, while "de|// Text für HTML: ..." stays.
            if (!line.starts_with(mark)) continue;
            // Removes the three-character mark, so "de|  if (n == \"\") n = \"Bilder\";" becomes "
            // if (n == \"\") n = \"Bilder\";", keeping its indentation.
            line.remove_prefix(mark.size());
        }
        // Appends the line (unmarked, or stripped of its mark) to the module text.
        out.append(line);
        // Each kept line ends in '\n', the last one too, so the text ends with a newline. Callers
        // pass it through crlf afterwards.
        out += '\n';
    }
    // The result uses LF line breaks. Both set_common and shipped_module_text convert it with
    // crlf, so the stored module and the expected module are built the same way.
    return out;
}

// Every page: HTML5 head with a viewport, the decoration set's stylesheet and
// its keyboard script.
constexpr std::string_view kHead = R"(<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<meta name="generator" content="Galvora">
<link rel="stylesheet" href="{deco_ref}/modern.css">
<script src="{deco_ref}/navigation.js" defer></script>)";

// What the visitor reads on the pages, in the profile's language.
struct Words {
    // Goes into the HTML_HTML lang attribute and selects the module's lines in module_in. The test
    // checks that HTML_HTML starts with lang="de" or lang="en".
    std::string_view language;  // the pages' lang attribute and the module's language
    // The name under which set_common registers the script module: "bildtexte" or "pagetexts".
    std::string_view module;    // the script module's name
    std::string_view trail;     // label of the breadcrumb trail
    // Used twice: as the index page's entry in every breadcrumb trail, and as the aria-label of
    // the album paging on thumbnail pages.
    std::string_view albums;    // the index page in the trail; label of the album paging
    // Passed to the module's counted() as its one and many words. They are placed between double
    // quotes in the template, so they must not contain a double quote.
    std::string_view album, album_many, picture, picture_many;  // after a number
    std::string_view made_with;
    std::string_view first_page, last_page;
    // aria-label of the previous/next navigation on picture pages. On thumbnail pages w.albums
    // labels it.
    std::string_view paging;  // label of the picture paging
    std::string_view previous, overview, next;
    std::string_view first_picture, first_of_album, first_of_page, last_of_page, last_of_album, last_picture;
    // aria-label of the section that holds picture_details() on picture pages.
    std::string_view details;  // label of the picture's details
};

// The German words. The designated initializers follow the declaration order of Words, as C++20
// requires, so a new field must be added in the same place in both instances.
const Words kGerman{
    .language = "de",
    .module = "bildtexte",
    .trail = "Pfad",
    .albums = "Alben",
    .album = "Album",
    .album_many = "Alben",
    .picture = "Bild",
    .picture_many = "Bilder",
    .made_with = "Mit Galvora erstellt",
    .first_page = "Erste Seite",
    .last_page = "Letzte Seite",
    .paging = "Blättern",
    .previous = "Zurück",
    .overview = "Übersicht",
    .next = "Weiter",
    .first_picture = "Erstes Bild",
    .first_of_album = "Erstes Bild des Albums",
    .first_of_page = "Erstes Bild der Seite",
    .last_of_page = "Letztes Bild der Seite",
    .last_of_album = "Letztes Bild des Albums",
    .last_picture = "Letztes Bild",
    .details = "Bildangaben",
};

// The English words, field for field like kGerman. The test relies on this profile's description
// containing "Pages in English" and on its language "en" selecting the English module lines.
const Words kEnglish{
    .language = "en",
    .module = "pagetexts",
    .trail = "Breadcrumb",
    .albums = "Albums",
    .album = "album",
    .album_many = "albums",
    .picture = "picture",
    .picture_many = "pictures",
    .made_with = "Made with Galvora",
    .first_page = "First page",
    .last_page = "Last page",
    .paging = "Pictures",
    .previous = "Previous",
    .overview = "Overview",
    .next = "Next",
    .first_picture = "First picture",
    .first_of_album = "First picture of the album",
    .first_of_page = "First picture of the page",
    .last_of_page = "Last picture of the page",
    .last_of_album = "Last picture of the album",
    .last_picture = "Last picture",
    .details = "Picture details",
};

// Joins texts; a template reads best as the words and markup it writes.
std::string cat(std::initializer_list<std::string_view> parts) {
    // Concatenates the parts in the order given. An empty list gives an empty string.
    std::string out;
    // Each view is appended as it is; no separator is added.
    for (std::string_view part : parts) out += part;
    // Returns a new string, so the views may refer to temporaries that live until the end of the
    // full expression.
    return out;
}

// A count with its two words, as a call of the module's counted().
std::string counted(std::string_view number, std::string_view one, std::string_view many) {
    // Writes a template expression, not the finished words. For example, counted("count_files",
    // "picture", "pictures") gives {counted(count_files, "picture", "pictures")}. The module's
    // counted() then gives "1 picture" or "12 pictures" when the page is written.
    return cat({"{counted(", number, ", \"", one, "\", \"", many, "\")}"});
}

// The first pictures of a page, those of its first screen, load at once;
// the others only as the visitor scrolls near them.
std::string lazy_after(int first_screen) { return cat({"{lazy_after(", std::to_string(first_screen), ")}"}); }

// How wide a cover or thumbnail is drawn, for the browser's choice between
// the thumbnail and the sharper clone (the module's sharper()): the
// condition and length of a phone's screen, and the pixels of a window.
struct Drawn {
    // Media condition and length for a phone, such as "(max-width: 560px) calc(100vw - 1.5rem)".
    // It is written as a quoted script string, and sharper() puts it first in the sizes attribute.
    std::string phone;
    // The window width in pixels as text, such as "288". It is written unquoted, so the script
    // reads it as a number and sharper() takes min(thumbnail width, it).
    std::string desktop;
};

// The arguments phone and desktop of the module's sharper() and cover().
std::string drawn_arguments(const Drawn& drawn) { return cat({"\"", drawn.phone, "\", ", drawn.desktop}); }

// Settings and page templates all profiles share; each then sets its own.
// The theme names the look the stylesheet gives the pages.
// Of the albums on the index page, the first `first_covers` load at once;
// `covers` is how wide the stylesheet draws them.
void set_common(const Words& w, std::string_view theme, int first_covers, const Drawn& covers) {
    // Pictures: JPEG, PNG and TIFF under their usual extensions.
    set("PNG", "1");
    set("TIF", "1");
    set("JPG_EXT", "JPG,JPEG");
    set("TIF_EXT", "TIF,TIFF");
    set("THUMB_SORTIERUNG", "7");  // natural name order: IMG_2 before IMG_10
    // Made for a folder of albums: the window's tree shows its sub-folders.
    set("DIR_LEVEL", "1");

    // Clones of 1600 pixels on the longer side, a smaller photo's at its own
    // size (an enlarged copy would only be blurred), made again only when
    // their original changed; the output folder lies in the picture folder.
    set("GENERATE_CLONES", "1");
    set("CLONE_COPY", "0");
    set("CLONE_SIZE_ORIGINAL", "0");
    set("CLONE_SELECTED_SIDE", "1");
    // The same 1600 goes under all three size keys, so the clone limit is 1600 whichever of them
    // the selected side reads. The test checks CLONE_SIZE for this value.
    for (const char* key : {"CLONE_SIZE", "CLONE_WIDTH", "CLONE_HEIGHT"}) set(key, "1600");
    set("CLONE_ENLARGE", "0");
    set("CLONE_QUALITY", "85");
    set("CLONE_JPG_PROGRESSIVE", "1");
    set("CLONE_ONLY_IF_NEWER", "1");
    set("THUMB_QUALITY", "82");

    // Pages: HTML5, replaced only when their text changed.
    set("HTML_DOCTYPE", "<!DOCTYPE html>");
    set("HTML_HTML", cat({"lang=\"", w.language, "\" class=\"", theme, "\""}));
    set("HTML_CHANGED", "1");
    set("DECO_SOURCE", "modern");
    set("GENERATE_INDEX", "1");
    set("HTML_INDEX_GROUP", "1");
    set("HTML_INDEX_FIRST_THUMBPAGE", "1");
    set("HTML_INDEX_PRINT_DATE", "0");
    set("HTML_SPLIT", "0");
    set("REF_POS", "16");
    set("PRINT_DATE", "0");
    set("HTML_BILD_REF_POS", "16");
    set("HTML_BILD_PRINT_DATE", "0");
    // Attribute entries of old profiles that these templates do not use.
    for (const char* key : {"HTML_INDEX_TABLE", "HTML_INDEX_TD_TAG", "HTML_TABLE_TAG", "HTML_THUMB_TD_TAG"}) set(key, "");

    // Index page: the albums as cards with a cover picture, grouped by their
    // parent folder at directory level 2. Without groups (levels 0 and 1) the
    // table templates run once per album, so the list opens at the first
    // album and closes at the last.
    const std::string trail_label = cat({" aria-label=\"", w.trail, "\""});
    set("HTML_INDEX_HEAD", kHead);
    set("HTML_INDEX_TITLE", "{esc(base_name())}");
    set("HTML_INDEX_BODY_TAG", "class=\"alben\"");
    set("HTML_INDEX_POSTBODY",
        cat({"<header class=\"kopf\">\n<nav class=\"pfad\"", trail_label, "><ol><li aria-current=\"page\">", w.albums,
             "</li></ol></nav>\n</header>\n<main class=\"inhalt\">\n<h1>{esc(base_name())}</h1>\n"
             "<p class=\"unterzeile\">",
             counted("count_all_path", w.album, w.album_many), " · ",
             counted("count_all_files", w.picture, w.picture_many), "</p>\n"}));
    set("HTML_INDEX_PRE_TABLE",
        "{if (parent_path != \"\") \"<section class=\"\"gruppe\"\"><h2>\" + esc(parent_path) + \"</h2>\" + format(\"%\\\")}");
    set("HTML_INDEX_TABLE_OPEN",
        "{if (parent_path != \"\" || count_cur_path == 1) \"<ul class=\"\"karten\"\">\" + format(\"%\\\")}");
    set("HTML_INDEX_TR_OPEN", "");
    set("HTML_INDEX_TD_OPEN", "");
    set("HTML_INDEX_ENTRY",
        cat({"<li><a href=\"{src_ref}\">{cover(count_cur_path, ", std::to_string(first_covers), ", ",
             drawn_arguments(covers), ")}<span class=\"name\">{esc(album_name())}</span><span class=\"zahl\">",
             counted("count_files", w.picture, w.picture_many), "</span></a></li>\n"}));
    set("HTML_INDEX_TD_CLOSE", "");
    set("HTML_INDEX_TR_CLOSE", "");
    set("HTML_INDEX_TABLE_CLOSE",
        "{if (parent_path != \"\" || count_cur_path == count_all_path) \"</ul>\" + format(\"%\\\")}");
    set("HTML_INDEX_POST_TABLE", "{if (parent_path != \"\") \"</section>\" + format(\"%\\\")}");
    set("HTML_INDEX_POST_POST_TABLE", "</main>\n");
    set("HTML_INDEX_FOOTER", cat({"<footer class=\"fuss\">", w.made_with, "</footer>"}));

    // Thumbnail pages: one page per album, the neighbouring albums below.
    set("HTML_HEAD", kHead);
    set("HTML_TITLE", "{esc(album_title())}");
    set("HTML_BODY", "class=\"album\"");
    set("HTML_POST_BODY",
        cat({"<header class=\"kopf\">\n<nav class=\"pfad\"", trail_label,
             ">{trail(0)}</nav>\n</header>\n<main class=\"inhalt\">\n<h1>{esc(album_name())}</h1>\n"
             "<p class=\"unterzeile\">",
             counted("count_files", w.picture, w.picture_many), "</p>"}));
    set("HTML_THUMB_PREV_PREV", cat({"<nav class=\"blaettern\" aria-label=\"", w.albums, "\">"}));
    set("HTML_PREV", "<a rel=\"prev\" href=\"{prev_ref}\"><span aria-hidden=\"true\">‹</span> {esc(prev_doc)}</a>");
    set("HTML_UP", "");
    // Extended navigation is off; switched on, it shows text links too.
    set("HTML_FIRST", "<a class=\"weit\" href=\"{urlencode(first_ref)}\"><span aria-hidden=\"true\">«</span> {esc(first_doc)}</a>");
    set("HTML_PATH_FIRST", cat({"<a class=\"weit\" href=\"{urlencode(first_path_ref)}\">", w.first_page, "</a>"}));
    set("HTML_PATH_LAST", cat({"<a class=\"weit\" href=\"{urlencode(last_path_ref)}\">", w.last_page, "</a>"}));
    set("HTML_LAST", "<a class=\"weit\" href=\"{urlencode(last_ref)}\">{esc(last_doc)} <span aria-hidden=\"true\">»</span></a>");
    set("HTML_NEXT", "<a rel=\"next\" href=\"{next_ref}\">{esc(next_doc)} <span aria-hidden=\"true\">›</span></a>");
    set("HTML_THUMB_NEXT_NEXT", "</nav>");
    set("HTML_PRE_TABLE", "");
    set("HTML_THUMB_TABLE_OPEN", "<div class=\"raster\">\n");
    set("HTML_THUMB_TR_OPEN", "");
    set("HTML_THUMB_TD_OPEN", "");
    set("HTML_THUMB_TD_CLOSE", "\n");
    set("HTML_THUMB_TR_CLOSE", "");
    set("HTML_THUMB_TABLE_CLOSE", "</div>\n");
    set("HTML_POST_TABLE", "</main>");
    set("HTML_THUMB_FOOTER", "");

    // Picture pages: the clone as large as the window allows, but never
    // larger than the picture was taken; paging, details.
    set("HTML_PIC_HEAD", std::string(kHead) + "{prefetch_next()}{note_original()}");
    set("HTML_PIC_TITLE", "{esc(picture_title())} – {esc(album_name())}");
    set("HTML_PIC_BODY", "class=\"bild\"");
    set("HTML_PIC_POST_BODY",
        cat({"<header class=\"kopf\">\n<nav class=\"pfad\"", trail_label,
             ">{trail(1)}</nav>\n<p class=\"zaehler\">{count_cur_file} / {count_files}</p>\n</header>\n"
             "<main class=\"betrachter\" data-wischen>"}));
    set("HTML_PIC_PREV_PREV", cat({"<nav class=\"blaettern\" aria-label=\"", w.paging, "\">"}));
    set("HTML_PIC_PREV",
        cat({"<a rel=\"prev\" href=\"{prev_ref}\"><span aria-hidden=\"true\">‹</span> ", w.previous, "</a>"}));
    set("HTML_PIC_UP", cat({"<a class=\"hoch\" href=\"{up_ref}\">", w.overview, "</a>"}));
    set("HTML_PIC_FIRST",
        cat({"<a class=\"weit\" href=\"{first_ref}\"><span aria-hidden=\"true\">«</span> ", w.first_picture, "</a>"}));
    set("HTML_PIC_PATH_FIRST", cat({"<a class=\"weit\" href=\"{first_path_ref}\">", w.first_of_album, "</a>"}));
    set("HTML_PIC_PAGE_FIRST", cat({"<a class=\"weit\" href=\"{first_page_ref}\">", w.first_of_page, "</a>"}));
    set("HTML_PIC_PAGE_LAST", cat({"<a class=\"weit\" href=\"{last_page_ref}\">", w.last_of_page, "</a>"}));
    set("HTML_PIC_PATH_LAST", cat({"<a class=\"weit\" href=\"{last_path_ref}\">", w.last_of_album, "</a>"}));
    set("HTML_PIC_LAST",
        cat({"<a class=\"weit\" href=\"{last_ref}\">", w.last_picture, " <span aria-hidden=\"true\">»</span></a>"}));
    set("HTML_PIC_NEXT",
        cat({"<a rel=\"next\" href=\"{next_ref}\">", w.next, " <span aria-hidden=\"true\">›</span></a>"}));
    set("HTML_PIC_NEXT_NEXT", "</nav>");
    set("HTML_PIC_PREPIC", "");
    set("HTML_PIC_PIC",
        "<figure class=\"buehne\"{size_limit()}><a href=\"{click_ref()}\" title=\"{click_title()}\"><img "
        "src=\"{pic_ref}\" width=\"{dimx}\" height=\"{dimy}\" alt=\"{esc(picture_title())}\"></a></figure>");
    set("HTML_PIC_POSTPIC",
        cat({"<section class=\"angaben\" aria-label=\"", w.details, "\">{picture_details()}</section>"}));
    set("HTML_PIC_FOOTER", "</main>");

    // Registers the module under the language's name, with CRLF text and the status not compiled.
    // finish commits the changes before it serializes LoadedProfileModules. The test expects the
    // reloaded profile to hold this same text as its only module, and expects that module to be
    // compiled.
    ProfileModules().add(std::string(w.module), crlf(module_in(w.language)), kModuleNotCompiled);
}

// Ends the building of one profile. It commits the working changes, sets the version entry in the
// loaded settings and returns the serialized text of settings, clone effects and modules.
std::string finish(const std::string& version) {
    // Commits the changes made through set(), ProfileModules() and WorkingCloneEffects(). The two
    // lines below read the committed state.
    profilaenderungen_uebernehmen();
    // The version goes straight into the loaded settings after the commit. The test passes the
    // version it reads from the shipped file's first line ("VERSION=..."), so a file written by
    // any program version still compares equal as long as the rest of it matches.
    geladene_Profileinstellungen()[kSetVersion].value = version;
    // This is the text the test writes with write_file_atomic when GALVORA_REGENERATE_PROFILES is
    // 1, and compares byte for byte with the shipped file otherwise.
    return profile_text(geladene_Profileinstellungen(), WorkingCloneEffects(), LoadedProfileModules());
}

// The modern album: cards of albums, a justified grid, a dark viewer with the
// picture's details beside it; pictures stay as taken.
std::string album_text(const Words& w, std::string_view folder, std::string_view description,
                       const std::string& version) {
    // Starts from the default profile, which every shipped file is built on. The settings below
    // are changes on top of it.
    profil_laden(nullptr);
    set("KOMMENTAR", description);
    // What loads at once: a phone's first screen shows five rows of two
    // landscape thumbnails (rows of 105 pixels; more with portraits), a
    // desktop window's first row six or seven; albums come as cards, one
    // below the other on a phone (two and a half to a screen), four in a row
    // in a window 1280 pixels wide.
    constexpr int kFirstThumbnails = 12;
    // Covers of the first four albums load at once: cover(d, 4, ...) adds loading="lazy" only when
    // d > 4, so the fifth album's cover is the first lazy one. Likewise lazy_after(12) from
    // kFirstThumbnails lets the twelfth thumbnail load at once and marks the thirteenth lazy,
    // since count_cur_file > 12.
    constexpr int kFirstCovers = 4;
    // Covers fill the width of a phone (one card a row up to 560 pixels) and
    // take a quarter of a window 1280 pixels wide (about 286 pixels). The
    // rows of thumbnails are 105 pixels high on a phone and 200 in a window,
    // where the thumbnails are 280: drawn at about half and three quarters of
    // their width, so a phone of device scale 2 keeps them and a window of
    // scale 2 loads the clone.
    set_common(w, "thema-album", kFirstCovers, Drawn{"(max-width: 560px) calc(100vw - 1.5rem)", "288"});
    set("CLONE_PATH", folder);
    // Thumbnails of one height, so that the rows of the grid fit them at
    // their own size.
    set("THUMB_SELECTED_SIDE", "3");
    // 280 goes under all three thumbnail keys. With thumbnails 280 high, a 3:2 landscape thumbnail
    // is 420 wide. For it, the tag below gives --r:1500 (420*1000/280), and sharper() gets the
    // phone length "(max-width: 600px) 210px" and the desktop value 315. Its sizes then end in
    // min(420, 315) = 315px.
    for (const char* key : {"THUMB_SIZE", "THUMB_WIDTH", "THUMB_HEIGHT"}) set(key, "280");
    // Paging stays in the album: it ends at its first and last picture.
    set("HTML_BILD_VERWEISFOLGE", "3");
    set("HTML_THUMB_PIC_TAG",
        "<a href=\"{src_ref}\" style=\"--r:{tile_ratio()}\"><img src=\"{thumb_ref}\""
        "{sharper(count_cur_path, count_cur_file, \"(max-width: 600px) \" + thumb_dimx / 2 + \"px\", "
        "thumb_dimx * 3 / 4)} width=\"{thumb_dimx}\" height=\"{thumb_dimy}\" alt=\"{esc(file)}\"" +
            lazy_after(kFirstThumbnails) + "></a>");
    // The text for the album pair. The profile's name is also its CLONE_PATH folder and its file
    // name stem.
    return finish(version);
}

// The quiet gallery: square tiles with names, the picture in a white frame
// with a copyright line, paging through all albums in a row.
std::string galerie_text(const Words& w, std::string_view folder, std::string_view description,
                         std::string_view frame_name, const std::string& version) {
    // Loads the default profile again, so the gallery starts from the same base as the album.
    profil_laden(nullptr);
    set("KOMMENTAR", description);
    // What loads at once: square tiles in two columns on a phone, four rows
    // of them on its first screen, and five or six in a desktop window's row;
    // the albums of the index page come in the same tiles, three rows of
    // them on a phone's first screen.
    constexpr int kFirstThumbnails = 10;
    // cover(d, 6, ...) makes covers lazy from the seventh album on. lazy_after(10) from
    // kFirstThumbnails makes thumbnails lazy from the eleventh picture on.
    constexpr int kFirstCovers = 6;
    // Tiles of covers and thumbnails alike: two a row on a phone, the picture
    // inside a margin of 6 % (about 44 % of the screen's width), and about
    // 190 pixels in a window 1280 pixels wide.
    const Drawn tiles{"(max-width: 600px) 44vw", "192"};
    // The same tiles value sets the sizes of both the index covers and, through drawn_arguments
    // below, the thumbnails. For a thumbnail 280 wide whose clone is wider, sizes becomes
    // "(max-width: 600px) 44vw, 192px" (192 = min(280, 192)).
    set_common(w, "thema-galerie", kFirstCovers, tiles);
    set("CLONE_PATH", folder);
    set("THUMB_SELECTED_SIDE", "1");
    // 280 under each of the three thumbnail keys, as in the album, but with THUMB_SELECTED_SIDE 1.
    // The test does not check these values; only the comparison with the shipped file fixes them.
    for (const char* key : {"THUMB_SIZE", "THUMB_WIDTH", "THUMB_HEIGHT"}) set(key, "280");
    set("HTML_BILD_VERWEISFOLGE", "1");
    set("HTML_THUMB_PIC_TAG",
        "<a href=\"{src_ref}\"><figure><img src=\"{thumb_ref}\"{sharper(count_cur_path, count_cur_file, " +
            drawn_arguments(tiles) + ")} width=\"{thumb_dimx}\" height=\"{thumb_dimy}\" alt=\"\"" +
            lazy_after(kFirstThumbnails) + "><figcaption>{esc(file)}</figcaption></figure></a>");

    // The frame lies over the picture's edge (an inner frame), so that the
    // clone keeps the size the run expects and is not made again each run.
    auto frame = std::make_shared<CBorder>();
    // The frame's description is the language's name for it, "Weißer Rahmen" or "White frame". It
    // is therefore the one clone-effect field that differs between galerie and gallery-english.
    frame->Description(std::string(frame_name));
    // RahmenArt, Breite and deckkraft take 0, 14 and 100 as given. They are written into the
    // profile text, so changing one changes the shipped file and needs the files regenerated.
    frame->RahmenArt(0);
    frame->Breite(14);
    frame->deckkraft(100);
    // The frame is added before the stamp, so it comes first in the serialized clone effect list.
    WorkingCloneEffects().add(frame);
    // The only CTextStamp any shipped profile gets. The test finds it by type at any position. It
    // requires a stamp exactly where the description contains "Schriftzug" or "text stamp" but not
    // "ohne Schriftzug" or "no text stamp", which holds for both galleries and fails for neither
    // album.
    auto stamp = std::make_shared<CTextStamp>();
    stamp->Description("Copyright");
    stamp->Text("{stamp_text()}");
    // The font is named by family; the stored value is the name as given here.
    stamp->Font("DejaVu Sans");
    stamp->Height(28);
    stamp->Position(9);
    // The two offsets of −32 pixels are stored together with Position(9) as given.
    stamp->OffsetX(-32);
    stamp->OffsetY(-32);
    stamp->Opacity(90);
    // Background(1), BackgroundColor(0) and BackgroundOpacity(35) are stored as given, next to the
    // text's own Opacity(90).
    stamp->Background(1);
    stamp->BackgroundColor(0);
    stamp->BackgroundOpacity(35);
    // Added after the frame, so the stamp is the second and last effect in the list.
    WorkingCloneEffects().add(stamp);
    // The text for the gallery pair, with both clone effects serialized after the settings.
    return finish(version);
}

}  // namespace

// The list is built on the first call and kept for the rest of the run; a C++ function-local
// static is initialized once, even with concurrent callers. Each entry holds a name, a language
// and a function from version to text. The text is built only when that function is called, so
// each call goes through the shared profile state again.
const std::vector<ShippedProfile>& shipped_profiles() {
    // Four profiles, one German and one English of each style. The test requires exactly these
    // four names, with ".qvp", as the files in resources/profiles.
    static const std::vector<ShippedProfile> profiles{
        {"album", "de",
         [](const std::string& version) {
             // The name "album" also serves as the clone folder. The description promises no stamp
             // ("ohne Schriftzug") and names the English counterpart, as the test expects "Seiten
             // auf Deutsch".
             return album_text(kGerman, "album",
                               "Modernes Fotoalbum für einen Ordner mit Alben: Alben mit Titelbild, Bilder bis "
                               "1600 Pixel und Aufnahmedaten, Blättern mit den Pfeiltasten; ohne Schriftzug. "
                               "Seiten auf Deutsch, auf Englisch: album-english",
                               version);
         }},
        {"album-english", "en",
         [](const std::string& version) {
             // The English album uses kEnglish and its own clone folder "album-english". "no text
             // stamp" in its description matches the test's check that no CTextStamp is present.
             return album_text(kEnglish, "album-english",
                               "Modern photo album for a folder of albums: albums with a cover picture, pictures "
                               "of up to 1600 pixels with their shooting data, paging with the arrow keys; no text "
                               "stamp. Pages in English, in German: album",
                               version);
         }},
        {"galerie", "de",
         [](const std::string& version) {
             // The German gallery passes "Schriftzug" in its description, without "ohne", so the
             // test expects the CTextStamp that galerie_text adds.
             return galerie_text(kGerman, "galerie",
                                 "Schlichte Galerie für einen Ordner mit Alben: Kacheln mit Bildnamen, Bilder bis "
                                 "1600 Pixel in weißem Rahmen mit Schriftzug \"© Jahr Fotograf\", Aufnahmedaten. "
                                 "Seiten auf Deutsch, auf Englisch: gallery-english",
                                 "Weißer Rahmen", version);
         }},
        {"gallery-english", "en",
         [](const std::string& version) {
             // The English gallery mirrors "galerie". Its description contains "text stamp" and
             // "Pages in English", both of which the test looks for.
             return galerie_text(kEnglish, "gallery-english",
                                 "Quiet gallery for a folder of albums: tiles with the picture names, pictures of "
                                 "up to 1600 pixels in a white frame with the text stamp \"© year photographer\", "
                                 "shooting data. Pages in English, in German: galerie",
                                 "White frame", version);
         }},
    };
    // Returns a reference to the static list; it stays valid for the rest of the program.
    return profiles;
}

// Gives the module text the test compares with the reloaded profile's module. It is built by the
// same crlf(module_in(...)) call that set_common stores, so the two match exactly.
const std::string& shipped_module_text(const std::string& language) {
    // Each language's text is built once, on the first call, and then reused.
    static const std::string german = crlf(module_in(kGerman.language));
    static const std::string english = crlf(module_in(kEnglish.language));
    // "de" selects German and any other value English; "fr", for example, would get the English
    // text. The test passes only the languages of the shipped profiles, "de" and "en".
    return language == kGerman.language ? german : english;
}

}  // namespace galvora::testing
