/*
 * When HTML generation is switched on, sets the global directory sort kind and direction from the
 * profile. Otherwise they are reset to kind 1 and direction 0.
 */
#include "options/directory_sort.h"

#include "app/main_window.h"
#include "options/value_encodings.h"
#include "profile/settings_table.h"

namespace galvora {

void apply_directory_sort() {
    if (switch_is_on(profilwert(kSetGenerateHtml))) {
        DirSortKind = entry_as_int32(profilwert(kSetDirSort)).value_or(1);
        DirSortDirection = entry_as_int32(profilwert(kSetDirSortdirection)).value_or(0);
    } else {
        DirSortKind = 1;
        DirSortDirection = 0;
    }
}

}  // namespace galvora
