/*
 * Checks how the main window's geometry is computed from its design constants. geometrie_laden
 * turns stored registry sizes in twips into a pixel window that is centred, kept between the
 * design minimum and the screen, and maximised when it fills the screen. fenstermasse turns pixels
 * back into twips for the close. anordnen places the tree, splitter and status area, and
 * splitter_ziehen moves the split between them. Each test gets a fresh layout, so the tests of
 * anordnen and splitter_ziehen call geometrie_laden first to seed the widths they work from.
 */
#include "app/main_window_layout.h"

#include "app/app_test_support.h"
#include "foundation/registry.h"

namespace galvora::testing {
namespace {

using namespace entwurf;

class WindowGeometry : public AppTest {
protected:
    Hauptfensterlayout layout;
    // Width and height in pixels, then twips per pixel across and down, as TheCloseStoresTwips
    // shows: 800 pixels at 15 give 12000.
    const Bildschirm screen{1280, 800, 15, 15};
    // Two margins, the splitter's 2 pixels, and the design widths of the tree and the status area.
    int32_t minimum() const { return 2 * kRand + 2 + kBaumbreite + kStatusbreite; }
    // Writes the three values geometrie_laden reads, under the key names as the code spells them.
    void store(const std::string& width, const std::string& height, const std::string& tree) {
        registry_schreiben("Administration", "fwidth", width);
        registry_schreiben("Administration", "fheigth", height);
        registry_schreiben("Administration", "pwidth", tree);
    }
};

TEST_F(WindowGeometry, AFirstStartOpensCentredAtTheDesignSize) {
    const Fenstergeometrie g = geometrie_laden(layout, screen);
    EXPECT_EQ(g.breite, minimum());
    EXPECT_EQ(g.hoehe, kFensterOben + kFensterhoehe);
    EXPECT_EQ(g.baumbreite, kBaumbreite);
    EXPECT_FALSE(g.maximiert);
    // The width is centred on the screen; the top is centred on kFensterhoehe alone, without
    // kFensterOben.
    EXPECT_EQ(g.links, (1280 - minimum()) / 2);
    EXPECT_EQ(g.oben, (800 - kFensterhoehe) / 2);
    EXPECT_EQ(g.mindestbreite, minimum());
    EXPECT_EQ(g.mindesthoehe, kFensterhoehe);
    EXPECT_EQ(g.hoechstbreite, 1280);
    EXPECT_EQ(layout.splitter_breite, 2);  // 30 twips
}

TEST_F(WindowGeometry, StoredSizesAreKeptWithinTheMinimumAndTheScreen) {
    struct Case {
        const char* width;
        const char* height;
        const char* tree;
        int32_t breite, hoehe, baumbreite;
        bool maximised;
    };
    // Stored twips divided by 15: 12000 gives 800 and 4500 gives 300. A 9000-twip tree would take
    // 600 of an 800-pixel window, so the design width comes back.
    const Case cases[] = {
        {"12000", "9000", "6000", 800, 600, 400, false},
        {"19200", "12000", "4500", 1280, 800, 300, true},   // the screen's size: maximised
        {"30000", "30000", "4500", 1280, 800, 300, true},   // larger: cut to the screen
        {"30000", "9000", "4500", 1280, 600, 300, false},   // one side cut only
        {"100", "100", "100", minimum(), kFensterhoehe, kBaumbreite, false},
        {"12000", "9000", "9000", 800, 600, kBaumbreite, false},  // the status area would be too narrow
        {"breit", "", "x", minimum(), kFensterhoehe, kBaumbreite, false},  // no numbers: as missing
    };
    // Each case overwrites all three values, so no case depends on the one before it.
    for (const Case& c : cases) {
        store(c.width, c.height, c.tree);
        const Fenstergeometrie g = geometrie_laden(layout, screen);
        EXPECT_EQ(g.breite, c.breite) << c.width;
        EXPECT_EQ(g.hoehe, c.hoehe) << c.height;
        EXPECT_EQ(g.baumbreite, c.baumbreite) << c.tree;
        EXPECT_EQ(g.maximiert, c.maximised) << c.width;
    }
    // A screen lower than the design: the minimum height is the screen's.
    const Fenstergeometrie small = geometrie_laden(layout, Bildschirm{1024, 500, 15, 15});
    EXPECT_EQ(small.mindesthoehe, 500);
    EXPECT_EQ(small.hoehe, 500);
}

TEST_F(WindowGeometry, TheCloseStoresTwips) {
    // Width and tree scale by the 15 across, height by the 12 down.
    const Fenstermasse m = fenstermasse(Bildschirm{1280, 800, 15, 12}, 800, 600, 400);
    EXPECT_EQ(m.breite, 12000);
    EXPECT_EQ(m.hoehe, 7200);
    EXPECT_EQ(m.baumbreite, 6000);
}

TEST_F(WindowGeometry, TheTreeAndTheStatusAreaShareEveryChangeOfTheWindowsWidth) {
    geometrie_laden(layout, screen);
    feldlayout(layout, 110, 130);
    // The fields' left edge follows the second value, 130, after two margins.
    EXPECT_EQ(layout.feld_links, kRand + kRand + 130);
    const int32_t w = minimum();
    // Window height 560, client area 540: the tree ends a margin above the status line at the
    // client's bottom.
    const Anordnung first = anordnen(layout, w, 560, w, 540);
    EXPECT_EQ(first.baum, (Rechteck{kRand, kBaumOben, kBaumbreite, 540 - kStatuszeileHoehe - kBaumOben - kRand}));
    EXPECT_EQ(first.splitter.links, first.baum.rechts());
    EXPECT_EQ(first.status.links, first.splitter.rechts());
    EXPECT_EQ(first.status.breite, kStatusbreite);
    EXPECT_EQ(first.basisverzeichnis.breite, w - layout.feld_links - 2 * kRand);
    EXPECT_EQ(first.cloneverzeichnis.links, layout.feld_links);
    EXPECT_EQ(first.statuszeile, (Rechteck{0, 540 - kStatuszeileHoehe, w, kStatuszeileHoehe}));
    EXPECT_EQ(first.gesamtfortschritt.breite, w - 2 * kRand);
    EXPECT_EQ(first.logging.breite, kStatusbreite - kRand);

    // 580 pixels shared 300 to 280: of 116 more, the tree takes 60.
    const Anordnung wider = anordnen(layout, w + 116, 560, w + 116, 540);
    EXPECT_EQ(wider.baum.breite, kBaumbreite + 60);
    EXPECT_EQ(wider.status.breite, kStatusbreite + 56);
    EXPECT_EQ(wider.logging.breite, wider.status.breite - kRand);
    // Back to the first width, back to the first widths.
    const Anordnung back = anordnen(layout, w, 560, w, 540);
    EXPECT_EQ(back.baum.breite, kBaumbreite);
    EXPECT_EQ(back.status.breite, kStatusbreite);
    // Narrower than the design: neither side falls below its smallest width.
    const Anordnung narrow = anordnen(layout, w - 200, 560, w - 200, 540);
    EXPECT_GE(narrow.baum.breite, kBaumMindestbreite);
    EXPECT_EQ(narrow.status.breite, kStatusMindestbreite);
    // Without the window system's limits the layout raises a size itself.
    const Anordnung raised = anordnen(layout, w - 200, 300, w - 200, 280, true);
    EXPECT_EQ(raised.statuszeile.breite, w);
    EXPECT_EQ(raised.statuszeile.oben, 280 + (kFensterhoehe - 300) - kStatuszeileHoehe);
}

TEST_F(WindowGeometry, TheSplitterStopsAtEachSidesSmallestWidth) {
    geometrie_laden(layout, screen);
    // At the design size the splitter moves both ways.
    const int32_t w = minimum();
    anordnen(layout, w, 560, w, 540);
    // Returns false while layout.ziehen is unset, and also below when a side already sits at its
    // limit, so nothing moved.
    EXPECT_FALSE(splitter_ziehen(layout, 10));  // the button is not down
    layout.ziehen = true;
    EXPECT_TRUE(splitter_ziehen(layout, -40));
    EXPECT_EQ(layout.baumbreite, kBaumbreite - 40);
    EXPECT_EQ(anordnen(layout, w, 560, w, 540).status.breite, kStatusbreite + 40);
    EXPECT_TRUE(splitter_ziehen(layout, 60));
    // The net drag is +20 after -40 then +60, so the status area is 20 pixels narrower than its
    // design width.
    EXPECT_EQ(anordnen(layout, w, 560, w, 540).status.breite, kStatusbreite - 20);
    // Dragged past a side's smallest width, the side stops there.
    EXPECT_TRUE(splitter_ziehen(layout, 1000));
    EXPECT_EQ(anordnen(layout, w, 560, w, 540).status.breite, kStatusMindestbreite);
    EXPECT_FALSE(splitter_ziehen(layout, 10));
    EXPECT_TRUE(splitter_ziehen(layout, -1000));
    EXPECT_EQ(anordnen(layout, w, 560, w, 540).baum.breite, kBaumMindestbreite);
    EXPECT_FALSE(splitter_ziehen(layout, -10));
}

}  // namespace
}  // namespace galvora::testing
