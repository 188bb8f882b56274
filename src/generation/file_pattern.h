#pragma once
// File-name patterns of the picture filter: "*" any run of characters, "?"
// one character, "#" one digit, "[...]" one character of a list (ranges
// "a-z", "!" in front for "none of"). Letter case is ignored.
#include <string>
#include <string_view>

namespace galvora {

bool muster_passt(std::string_view name, std::string_view pattern);

// The form in which a name and a pattern are compared (its letters in
// lower case, as characters): a walk over many names against many patterns
// makes each once.
std::u32string muster_form(std::string_view text);
bool muster_passt_in_form(const std::u32string& name, const std::u32string& pattern);

}  // namespace galvora
