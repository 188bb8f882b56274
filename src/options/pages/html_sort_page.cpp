/*
 * Builds the sorting page from four framed option groups, one each for directory order, directory
 * direction, picture order and picture direction. A local helper stacks each group's buttons
 * inside its frame. Each group is bound to a settings entry through the button index. Only the two
 * directory groups also re-sort the main window and request a tree rebuild. language_texts then
 * gives the two frames that are both captioned "Direction" distinct accessible names.
 */
#include "options/pages/html_sort_page.h"

#include "options/directory_sort.h"
#include "profile/settings_table.h"

namespace galvora {

namespace {

// One option button of a group: index becomes the button's control index and so the stored code;
// tag and caption are passed to add unchanged.
struct Button {
    int index;
    const char* tag;
    const char* caption;
};

}  // namespace

CHTMLSortierung::CHTMLSortierung() : OptionPage("CHTMLSortierung", 7560, 4680) {
    using K = PageControlKind;
    // Buttons start 300 twips below the frame's top and sit 300 apart, each 285 high and 300
    // narrower than the frame. The four directory buttons take tops 300 to 1200 and end at 1485
    // inside a 1620 frame. The seven picture buttons end at 2385 inside 2520.
    auto add_group = [this](const char* frame_name, const char* frame_tag, const char* frame_caption,
                            TwipRect place, const char* array, std::initializer_list<Button> buttons) {
        PageControl& frame = add(K::Frame, frame_name, frame_tag, frame_caption, place);
        double top = 300;
        for (const Button& b : buttons) {
            add(K::OptionButton, array, b.tag, b.caption, {180, top, place.width - 300, 285}, &frame, b.index);
            top += 300;
        }
    };
    // Indices are the stored codes, not positions, so a group may skip codes: directory order uses
    // 1, 2, 5 and 6, and picture order uses 0 to 5 and 7.
    add_group("FrameDirSort", "DirSort", "Verzeichnis-Sortierung", {120, 120, 3600, 1620}, "dirSort",
              {{1, "Name", "Name"}, {2, "Date", "Datum"}, {5, "Random", "Zufall"}, {6, "Count", "Dateianzahl"}});
    add_group("FrameDirSortDirection", "Direction", "Sortierrichtung", {3840, 120, 3600, 1020}, "dirSortDirection",
              {{0, "Ascending", "aufsteigend"}, {1, "Descendig", "absteigend"}});
    add_group("FrameImageSort", "ImageSort", "Bild-Sortierung", {120, 1860, 3600, 2520}, "ImageSort",
              {{0, "None", "unsortiert"},
               {1, "Name", "Name"},
               {2, "Date", "Datum"},
               {3, "Size", "Bytes"},
               {4, "Dimensions", "Ausdehnung"},
               {5, "Random", "Zufall"},
               {7, "NumName", "numerischer Name"}});
    add_group("FrameImageSortDirection", "Direction", "Sortierrichtung", {3840, 1860, 3600, 1020},
              "ImageSortDirection", {{0, "Ascending", "aufsteigend"}, {1, "Descendig", "absteigend"}});

    // The main window's order is applied first and the tree rebuild is requested after it, so the
    // rebuild sees the order just chosen.
    auto directory_order_changed = [] {
        apply_directory_sort();
        request_tree_rebuild();
    };
    bind_option_group("dirSort", ValueTarget::entry(kSetDirSort), directory_order_changed);
    bind_option_group("dirSortDirection", ValueTarget::entry(kSetDirSortdirection), directory_order_changed);
    // The picture groups only store their code; they neither re-sort nor rebuild the tree.
    bind_option_group("ImageSort", ValueTarget::entry(kSetThumbSortierung));
    bind_option_group("ImageSortDirection", ValueTarget::entry(kSetThumbSortierrichtung));
}

void CHTMLSortierung::language_texts() {
    // Both direction groups read "Direction" beside the order they turn; a
    // screen reader, which hears a group by its name alone, hears each
    // called after what it sorts.
    control("FrameDirSortDirection").state().accessible_name = text_of("DirSortDirection");
    control("FrameImageSortDirection").state().accessible_name = text_of("ImageSortDirection");
}

}  // namespace galvora
