/*
 * Installs, in one call, the handlers the generation gives the profile operations, the picture
 * object and the script built-ins, and then its read area and its stopped-script report.
 */
#include "generation/program_hooks.h"

#include "generation/read_area.h"
#include "generation/run_builtin_host.h"
#include "generation/script_stops.h"
#include "generation/script_variables.h"
#include "picture/script_hooks.h"
#include "profile/profile_hooks.h"

namespace galvora {

void erzeugung_anmelden() {
    profile_hooks().script_variables_create = skriptvariablen_anlegen;
    set_picture_variables_setter([](const ZNImageFile& record) { bildvariablen_setzen(skriptvariablen(), record); });
    set_builtin_host(&programm_builtin_host());
    lesebereich_anmelden();
    skriptabbrueche_anmelden();
}

}  // namespace galvora
