#include "foundation/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace galvora {

std::string number_to_text(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    if (value == 0) return "0";
    char buffer[64];
    if (std::fabs(value) < 1e15 && value == std::trunc(value)) {
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 0).ptr;
        return std::string(buffer, end);
    }
    // Plain or exponent form as printf's %.15G gives it, always with ".":
    // the window program runs in the user's locale, whose separator may be a
    // comma, and profiles must read back in every locale.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15).ptr;
    std::string text(buffer, end);
    for (char& c : text)
        if (c == 'e') c = 'E';
    return text;
}

std::string zahl_mit_muster(double v, std::string_view muster) {
    std::string vorne, hinten;
    int pflicht = 0, optional = 0;
    bool zahl_gesehen = false, punkt = false;
    for (size_t i = 0; i < muster.size(); ++i) {
        char c = muster[i];
        if (c == '\\' && i + 1 < muster.size()) {
            (zahl_gesehen ? hinten : vorne) += muster[++i];
        } else if (c == '0' || c == '#') {
            zahl_gesehen = true;
            if (punkt) (c == '0' && optional == 0 ? pflicht : optional)++;
        } else if (c == '.' && !punkt) {
            zahl_gesehen = true;
            punkt = true;
        } else {
            (zahl_gesehen ? hinten : vorne) += c;
        }
    }
    // More places than a double carries only add zeros; the cap keeps the buffers small.
    if (pflicht > 340) pflicht = 340;
    if (pflicht + optional > 340) optional = 340 - pflicht;
    const int stellen = pflicht + optional;
    if (!std::isfinite(v)) return vorne + number_to_text(v) + hinten;
    // The value with 15 significant digits (what a double reliably holds),
    // then rounded half away from zero at the last place the pattern keeps.
    char puffer[40];
    std::snprintf(puffer, sizeof puffer, "%.14e", std::fabs(v));
    std::string mantisse;
    // Only the digits: the decimal point printf writes follows the locale.
    for (const char* c = puffer; *c && *c != 'e'; ++c)
        if (*c >= '0' && *c <= '9') mantisse += *c;
    long punkt_stelle = std::strtol(std::strchr(puffer, 'e') + 1, nullptr, 10) + 1;  // digits before the point
    long behalten = punkt_stelle + stellen;
    std::string ziffern;
    if (behalten < 0) {
        ziffern.clear();
    } else {
        ziffern = mantisse.substr(0, static_cast<size_t>(std::min<long>(behalten, 15)));
        if (behalten < 15 && mantisse[static_cast<size_t>(behalten)] >= '5') {
            long i = static_cast<long>(ziffern.size()) - 1;
            while (i >= 0 && ziffern[static_cast<size_t>(i)] == '9') ziffern[static_cast<size_t>(i--)] = '0';
            if (i >= 0) ziffern[static_cast<size_t>(i)]++;
            else ziffern.insert(0, 1, '1'), ++punkt_stelle, ++behalten;
        }
        if (static_cast<long>(ziffern.size()) < behalten) ziffern.append(static_cast<size_t>(behalten) - ziffern.size(), '0');
    }
    if (ziffern.size() < static_cast<size_t>(stellen) + 1) ziffern.insert(0, static_cast<size_t>(stellen) + 1 - ziffern.size(), '0');
    const bool negativ = v < 0 && ziffern.find_first_not_of('0') != std::string::npos;
    std::string ganz = ziffern.substr(0, ziffern.size() - static_cast<size_t>(stellen));
    std::string nach = ziffern.substr(ziffern.size() - static_cast<size_t>(stellen));
    ganz.erase(0, std::min(ganz.find_first_not_of('0'), ganz.size() - 1));
    while (static_cast<int>(nach.size()) > pflicht && nach.back() == '0') nach.pop_back();
    std::string out = vorne;
    if (negativ) out += '-';
    out += ganz;
    if (punkt && (!nach.empty())) out += "." + nach;
    out += hinten;
    return out;
}

}  // namespace galvora
