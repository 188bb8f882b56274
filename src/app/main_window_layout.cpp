/*
 * Computes the main window's geometry and control placement in pixels, without a window.
 * geometrie_laden runs first: it reads the stored sizes, sets the minimums in the shared
 * Hauptfensterlayout and marks it ready. Each later anordnen reads the last width and tree width
 * from that state, places every control and writes both back for the next call. feldlayout moves
 * the directory fields, and splitter_ziehen changes the tree width the next anordnen starts from.
 * fenstermasse turns pixel sizes back into the twips the close stores.
 */
#include "app/main_window_layout.h"

#include <algorithm>
#include <cmath>

#include "foundation/log.h"
#include "foundation/registry.h"
#include "profile/number_text.h"

namespace galvora {

namespace {

// A stored size that is missing or not a whole number counts as missing.
int32_t stored_pixels(const char* name, int32_t twips_per_pixel, int32_t fallback) {
    int32_t twips = 0;
    // A value that does not parse gives the fallback; otherwise the twips are divided by at least
    // 1, e.g. 9000 twips at 15 per pixel give 600 pixels.
    if (!text_to_int32(registry_lesen("Administration", name, ""), twips)) return fallback;
    return twips / std::max(twips_per_pixel, 1);
}

// A number with one leading blank when it is not negative.
std::string signed_text(int32_t value) { return (value >= 0 ? " " : "") + std::to_string(value); }

}  // namespace

Fenstergeometrie geometrie_laden(Hauptfensterlayout& layout, const Bildschirm& screen) {
    using namespace entwurf;
    // Twips per pixel are kept at least 1, so the divisions below never divide by zero.
    const int32_t tpp_x = std::max(screen.twips_pro_pixel_x, 1);
    const int32_t tpp_y = std::max(screen.twips_pro_pixel_y, 1);
    // 30 twips at 15 per pixel give a 2-pixel splitter; above 30 twips per pixel the division
    // gives 0, raised to 1.
    layout.splitter_breite = std::max(kSplitterTwips / tpp_x, 1);
    layout.mindest_baumbreite = kBaumMindestbreite;
    layout.mindest_statusbreite = kStatusMindestbreite;
    // With a 2-pixel splitter: 16 + 2 + 300 + 280 = 598 pixels.
    layout.mindestbreite = 2 * kRand + layout.splitter_breite + kBaumbreite + kStatusbreite;
    // On a screen lower than the design height, the minimum is the screen's height.
    layout.mindesthoehe = std::min(screen.hoehe, kFensterhoehe);

    Fenstergeometrie g;
    g.breite = stored_pixels("fwidth", tpp_x, layout.mindestbreite);
    // Raised to the minimum first and cut to the screen last, so a screen narrower than the
    // minimum gives the screen's width.
    g.breite = std::min(std::max(g.breite, layout.mindestbreite), screen.breite);
    g.hoehe = stored_pixels("fheigth", tpp_y, kFensterOben + kFensterhoehe);
    g.hoehe = std::min(std::max(g.hoehe, layout.mindesthoehe), screen.hoehe);

    g.baumbreite = stored_pixels("pwidth", tpp_x, kBaumbreite);
    // A stored tree width below its minimum, or one that leaves the status area under its minimum,
    // falls back to the design width; e.g. in a 598-pixel window a tree of 400 leaves 598 - 400 -
    // 16 - 2 = 180 < 208.
    if (g.baumbreite < layout.mindest_baumbreite ||
        g.breite - g.baumbreite - 2 * kRand - layout.splitter_breite < layout.mindest_statusbreite)
        g.baumbreite = kBaumbreite;
    layout.baumbreite = g.baumbreite;

    // Maximised only when both sizes equal the screen's, which the cuts above give for any stored
    // size at least as large.
    g.maximiert = g.breite == screen.breite && g.hoehe == screen.hoehe;
    if (!g.maximiert) {
        g.links = (screen.breite - g.breite) / 2;
        g.oben = (screen.hoehe - g.hoehe) / 2;
    } else {
        g.links = 0;
        g.oben = 0;
    }
    // The first layout sees no change of width: the tree keeps the stored width.
    layout.letzte_breite = g.breite;
    layout.letzte_hoehe = g.hoehe;
    layout.ziehen = false;
    layout.bereit = true;

    g.mindestbreite = layout.mindestbreite;
    g.mindesthoehe = layout.mindesthoehe;
    g.hoechstbreite = screen.breite;
    g.hoechsthoehe = screen.hoehe;
    // Logs the size in twips again, e.g. 600 pixels at 15 per pixel as " 9000".
    log_line("Startdialog LOAD Resize to " + signed_text(g.breite * tpp_x) + ":" + signed_text(g.hoehe * tpp_y));
    return g;
}

Fenstermasse fenstermasse(const Bildschirm& screen, int32_t breite, int32_t hoehe, int32_t baumbreite) {
    // Multiplies by the screen's twips per pixel, the reverse of stored_pixels' division; e.g. a
    // 330-pixel tree at 15 gives 4950 twips.
    return {breite * screen.twips_pro_pixel_x, hoehe * screen.twips_pro_pixel_y, baumbreite * screen.twips_pro_pixel_x};
}

Anordnung anordnen(Hauptfensterlayout& layout, int32_t fensterbreite, int32_t fensterhoehe, int32_t client_breite,
                   int32_t client_hoehe, bool groessen_selbst) {
    using namespace entwurf;
    if (groessen_selbst) {
        // Window and client sizes are raised by the same shortfall, so their difference stays as
        // it was.
        const int32_t raise_w = std::max(layout.mindestbreite - fensterbreite, 0);
        const int32_t raise_h = std::max(layout.mindesthoehe - fensterhoehe, 0);
        fensterbreite += raise_w;
        fensterhoehe += raise_h;
        client_breite += raise_w;
        client_hoehe += raise_h;
    }
    const int32_t width_change = fensterbreite - layout.letzte_breite;
    Anordnung a;
    a.rahmen_gesamt = {0, 0, client_breite, client_hoehe - kStatuszeileHoehe};
    // The tree's share of the change is its share of the width the two had.
    const int32_t status_before =
        std::max(layout.letzte_breite - 2 * kRand - layout.splitter_breite - layout.baumbreite, 1);
    // E.g. last width 598, tree 300, status 280: a window 58 pixels wider gives the tree round(58
    // * 300 / 580) = 30, so 330.
    const int32_t tree_share = static_cast<int32_t>(std::lround(
        static_cast<double>(width_change) * layout.baumbreite / (layout.baumbreite + status_before)));
    const int32_t room = a.rahmen_gesamt.breite - 2 * kRand - layout.splitter_breite;
    // Cut so the status area keeps its minimum, then raised to the tree's minimum, which wins when
    // the client area is too narrow for both.
    const int32_t tree_width = std::max(std::min(layout.baumbreite + tree_share, room - layout.mindest_statusbreite),
                                        layout.mindest_baumbreite);
    a.basisverzeichnis = {layout.feld_links, kZeile1Oben, a.rahmen_gesamt.breite - layout.feld_links - 2 * kRand,
                          kZeilenhoehe};
    a.cloneverzeichnis = {a.basisverzeichnis.links, kZeile2Oben, a.basisverzeichnis.breite, kZeilenhoehe};
    a.baum = {kRand, kBaumOben, tree_width, a.rahmen_gesamt.hoehe - kBaumOben - kRand};
    a.splitter = {a.baum.rechts(), a.baum.oben, layout.splitter_breite, a.baum.hoehe};
    a.status = {a.splitter.rechts(), a.baum.oben, a.rahmen_gesamt.breite - a.splitter.rechts() - kRand, a.baum.hoehe};
    // The log box takes the height the status area has beyond its design,
    // so a taller window shows more of a run's summary. Where the area is
    // shorter than its design (a small screen), the log box keeps its height
    // and the control-image box gives up height instead, so the version line
    // stays within the window.
    const int32_t gap_above_picture = kKontrollbild.oben - kLogging.unten();
    const int32_t gap_above_version = kVersion.oben - kKontrollbild.unten();
    // With the design sizes: gaps 8 and 8, picture 160, version 20, so 196 pixels below the log
    // box.
    const int32_t below_log = gap_above_picture + kKontrollbild.hoehe + gap_above_version + kVersion.hoehe;
    // E.g. a status area 448 high gives the log box max(120, 448 - 38 - 196) = 214, and the
    // picture then keeps its full 160.
    a.logging = {kLogging.links, kLogging.oben, a.status.breite - kRand,
                 std::max(kLogging.hoehe, a.status.hoehe - kLogging.oben - below_log)};
    // What is left under the log box minus the gaps and the version line, clamped between 0 and
    // the design height.
    const int32_t picture_height =
        std::clamp(a.status.hoehe - a.logging.unten() - gap_above_picture - gap_above_version - kVersion.hoehe, 0,
                   kKontrollbild.hoehe);
    a.kontrollbild = {kKontrollbild.links, a.logging.unten() + gap_above_picture, kKontrollbild.breite,
                      picture_height};
    a.version = {kVersion.links, a.kontrollbild.unten() + gap_above_version, kVersion.breite, kVersion.hoehe};
    a.statuszeile = {0, client_hoehe - kStatuszeileHoehe, a.rahmen_gesamt.breite, kStatuszeileHoehe};
    // Stored after any raise, so the next call measures its change of width from the size laid
    // out.
    layout.letzte_breite = fensterbreite;
    layout.letzte_hoehe = fensterhoehe;
    a.gesamtfortschritt = {kGesamtfortschritt.links, kGesamtfortschritt.oben,
                           a.statuszeile.breite - 2 * kGesamtfortschritt.links, kGesamtfortschritt.hoehe};
    // The next layout and the splitter start from this width.
    layout.baumbreite = tree_width;
    layout.anordnung = a;
    return a;
}

void feldlayout(Hauptfensterlayout& layout, int32_t basislabel_breite, int32_t clonelabel_breite) {
    const int32_t widest = std::max(entwurf::kRand + basislabel_breite, entwurf::kRand + clonelabel_breite);
    // Gives 2 * kRand plus the wider label: labels of 90 and 120 put the fields at 136.
    layout.feld_links = entwurf::kRand + widest;
}

bool splitter_ziehen(Hauptfensterlayout& layout, int32_t x) {
    if (!layout.ziehen) return false;
    const Anordnung& a = layout.anordnung;
    // The tree may take all of the status area's width beyond the status minimum.
    const int32_t widest = a.baum.breite + a.status.breite - layout.mindest_statusbreite;
    // The tree's minimum is applied last, so it wins over the status minimum.
    const int32_t tree_width = std::max(std::min(a.baum.breite + x, widest), layout.mindest_baumbreite);
    // False means the caller need not lay the window out again.
    if (tree_width == a.baum.breite) return false;
    layout.baumbreite = tree_width;
    return true;
}

}  // namespace galvora
