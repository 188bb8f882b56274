/*
 * Handles the options menu: shows the options dialog through the given callback, then rereads the
 * directory level and acts on the two flags. Both flags are cleared before the dialog, so only
 * what is set during it counts. A profile switch stores the deselection and base folder of the
 * profile left and may move to the new profile's last base folder. A requested rebuild then builds
 * the tree; last the clone folder is set and the view refreshed.
 */
#include "app/options_handoff.h"

#include <string>

#include "app/base_directory.h"
#include "app/main_window.h"
#include "app/main_window_view.h"
#include "app/run_start.h"
#include "app/selection_tree_build.h"
#include "foundation/messages.h"
#include "foundation/registry.h"
#include "generation/run_port.h"
#include "generation/settings_access.h"
#include "profile/number_text.h"
#include "profile/profiles.h"

namespace galvora {

bool TreeRebuildRequested = false;
bool ProfileSwitched = false;

namespace {

std::string current_profile_name() {
    auto profile = aktuelles_profil();
    return profile ? profile->Name() : std::string();
}

}  // namespace

void MenueOptionenClick(Startdialog& window, const std::function<void()>& dialog_zeigen) {
    // Not while the tree is read: a profile chosen there may bring its own
    // base folder, whose tree could not be built while this one is.
    if (window.baum_im_aufbau) return;
    TreeRebuildRequested = false;
    ProfileSwitched = false;
    const std::string previous_base = window.basisverzeichnis;
    const std::string previous_profile = current_profile_name();

    if (dialog_zeigen) dialog_zeigen();

    int32_t level = 0;
    // A level that does not parse is taken as 0.
    DirectoryLevel = text_to_int32(setting_text(kSetDirLevel), level) ? level : 0;
    run_port().process_events();

    if (ProfileSwitched) {
        // Uses the base and profile read before the dialog, since after the switch the current
        // ones may differ.
        AbwahlSpeichern(window.baum, previous_base, previous_profile);
        BasisverzeichnisMerken(window, previous_base);
        double switch_value = 0;
        if (text_to_number(registry_lesen("LastSession", "profilelastbasedir", "0"), switch_value) &&
            switch_value == 1.0) {
            const std::string name = current_profile_name();
            const std::string last_base = registry_lesen("ProfilesLastData", name, "");
            if (!last_base.empty()) {
                if (!BasisverzeichnisSetzen(window, last_base))
                    meldung(program_title(), MB_ICON_INFORMATION, "ErrProfileMissingLastBasedir", {name, last_base});
                // No rebuild then, even when setting the stored base failed.
                TreeRebuildRequested = false;
            }
        }
    }
    if (TreeRebuildRequested) AuswahlBaumAufbauen(window, DirectoryLevel);
    CloneverzeichnisEinstellen(window);
    if (window.ansicht != nullptr) window.ansicht->aktualisieren();
}

}  // namespace galvora
