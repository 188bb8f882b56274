/*
 * Reads settings from the profile's working values: text as it stands, numbers parsed by
 * text_to_number or text_to_int32. A value that does not parse throws GalvoraError 13 built from
 * the entry's key and text.
 */
#include "generation/settings_access.h"

#include "foundation/error.h"
#include "profile/number_text.h"
#include "profile/settings_table.h"

namespace galvora {

namespace {

// Being noreturn, this always throws, so callers need no value after the call.
[[noreturn]] void not_a_number(Setting index) {
    const Profileintrag& entry = Profileinstellungen()[static_cast<size_t>(index)];
    throw setting_not_a_number(entry.key, entry.value);
}

double setting_number(Setting index) {
    double value = 0;
    if (!text_to_number(profilwert(index), value)) not_a_number(index);
    return value;
}

}  // namespace

GalvoraError setting_not_a_number(const std::string& key, const std::string& value, const std::string& source) {
    // For example, key K with value "abc" gives: Type mismatch: setting K = "abc" is not a number.
    return GalvoraError(13, source,
                        "Type mismatch: setting " + key + " = \"" + value + "\" is not a number");
}

const std::string& setting_text(Setting index) { return profilwert(index); }

// "2" parses but is not 1, so the result is false without an error.
bool setting_is_one(Setting index) { return setting_number(index) == 1.0; }

bool setting_not_zero(Setting index) { return setting_number(index) != 0.0; }

int32_t setting_int(Setting index) {
    int32_t value = 0;
    if (!text_to_int32(profilwert(index), value)) not_a_number(index);
    return value;
}

}  // namespace galvora
