#pragma once
// Numbers as the profile stores them: always "." as decimal point when
// written; "." and, for old profiles, "," accepted when read.
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/number_format.h"  // number_to_text

namespace galvora {

// A decimal number with optional sign, "." or "," as decimal point and
// optional exponent; blanks around it are allowed. False for anything else.
bool text_to_number(std::string_view text, double& out);

// As text_to_number, rounded half to even into a 32-bit integer; false when
// the text is not numeric or the value does not fit.
bool text_to_int32(std::string_view text, int32_t& out);

}  // namespace galvora
