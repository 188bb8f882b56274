// The fonts of text stamps: every family the text-stamp page's font list
// offers is drawn in that family, whatever its faces call their regular style
// ("Roman", "Book", "Light"), upright and slanted, normal and bold; a family
// that is not installed is drawn in the one fontconfig puts in its place.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "effects/font_face.h"
#include "foundation/dialog_helpers.h"

namespace galvora {
namespace {

struct Listed : FontComboBox {
    std::vector<std::string> families;
    bool add_item(const std::string& key, const std::string&) override {
        families.push_back(key);
        return true;
    }
    void set_item_image(const std::string&, const std::string&) override {}
};

TEST(FontFamilies, EveryFamilyOfTheStampFontListIsDrawnInItself) {
    Listed list;
    schriftarten_auflisten(list);
    // Among them the fonts the packages install (scripts/install-deps.sh):
    // the serif families whose regular face is "Roman", "Light" or "Book".
    for (const char* family : {"C059", "P052", "URW Bookman", "URW Gothic", "DejaVu Sans"})
        EXPECT_NE(std::find(list.families.begin(), list.families.end(), family), list.families.end()) << family;
    for (const std::string& family : list.families) {
        EXPECT_EQ(drawn_family(family), family);
        for (int weight : {400, 700})
            for (bool italic : {false, true}) {
                const auto font = find_font(family, weight, italic);
                ASSERT_NE(font, nullptr) << family;
                EXPECT_EQ(font->family, family) << "weight " << weight << (italic ? " italic" : "") << ": " << font->file;
                EXPECT_EQ(std::string(font->face->family_name), family) << font->file;
            }
    }
}

TEST(FontFamilies, AFamilyNotInstalledIsDrawnInItsStandIn) {
    // fontconfig's metric alias (fonts-liberation2) stands in for Arial, its
    // default sans-serif for a name it does not know.
    EXPECT_EQ(drawn_family("Arial"), "Liberation Sans");
    const std::string stand_in = drawn_family("No Such Font Family 9731");
    EXPECT_FALSE(stand_in.empty());
    EXPECT_EQ(stand_in, drawn_family("sans-serif"));
}

}  // namespace
}  // namespace galvora
