#pragma once
// The ways the generation run turns a setting's text into a value: "is 1"
// (the text as a number equals 1), integer, "not 0" and plain text. The
// settings' names come from the settings table.
#include <cstdint>
#include <string>

#include "foundation/error.h"
#include "profile/settings_table.h"

namespace galvora {

// The error of a setting whose text is not the number it must be (13, "Type
// mismatch", naming the key and the text).
// The error of a setting that should hold a number; `source` names the
// procedure that found it.
GalvoraError setting_not_a_number(const std::string& key, const std::string& value,
                                  const std::string& source = "erzeugung_durchfuehren");

// The working value, unchanged.
const std::string& setting_text(Setting index);
// The value as a number compared with 1 ("1" and "1.0" count). A value that
// is not a number raises GalvoraError 13 naming the setting's key.
bool setting_is_one(Setting index);
// The value as a 32-bit integer (halves to even). A value that is not a
// number, or does not fit, raises GalvoraError 13 naming the setting's key.
int32_t setting_int(Setting index);
// The value as a number compared with 0: false for 0, true for any other
// number; a value that is not a number raises GalvoraError 13.
bool setting_not_zero(Setting index);

}  // namespace galvora
