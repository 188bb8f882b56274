/*
 * Parses the numbers of a profile. text_to_number trims blanks and tabs, takes one "." or "," as
 * decimal point and a leading "+", and needs from_chars to use up the whole text with a finite
 * result; text_to_int32 rounds that value and checks the 32-bit range.
 */
#include "profile/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

namespace galvora {

bool text_to_number(std::string_view text, double& out) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t')) ++begin;
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
    if (begin == end) return false;
    std::string normal(text.substr(begin, end - begin));
    bool seen_point = false;
    for (char& c : normal) {
        if (c == ',' || c == '.') {
            // A second separator, as in "1,234.5", fails the whole text.
            if (seen_point) return false;
            seen_point = true;
            c = '.';
        }
    }
    const char* first = normal.data();
    const char* last = normal.data() + normal.size();
    // from_chars does not take a leading "+", so it is skipped here; a lone "+" leaves nothing and
    // fails.
    if (*first == '+') ++first;
    if (first == last) return false;
    double value = 0;
    auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
    if (ec != std::errc() || ptr != last) return false;
    if (!std::isfinite(value)) return false;
    out = value;
    return true;
}

bool text_to_int32(std::string_view text, int32_t& out) {
    double value = 0;
    if (!text_to_number(text, value)) return false;
    double rounded = std::nearbyint(value);  // default rounding mode: half to even
    // For example "2.5" gives 2 and "3,5" gives 4; "2147483647.4" rounds to 2147483647 and passes,
    // "2147483648" fails.
    if (rounded < -2147483648.0 || rounded > 2147483647.0) return false;
    out = static_cast<int32_t>(rounded);
    return true;
}

}  // namespace galvora
