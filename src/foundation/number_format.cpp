#include "foundation/number_format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace galvora {

namespace {

// A finite value's magnitude rounded to the 15 significant digits a double
// holds reliably: the digits, and how many of them stand before the decimal
// point (0 or less for a value below 1). The one rounding every number text
// of the program goes through.
struct FuenfzehnStellen {
    std::string ziffern;
    long vor_dem_punkt = 1;
};

FuenfzehnStellen fuenfzehn_stellen(double v) {
    char puffer[40];
    std::snprintf(puffer, sizeof puffer, "%.14e", std::fabs(v));
    FuenfzehnStellen z;
    const char* exponent = std::strchr(puffer, 'e');
    // Only the digits: the decimal point printf writes follows the locale.
    for (const char* c = puffer; c != exponent; ++c)
        if (*c >= '0' && *c <= '9') z.ziffern += *c;
    z.vor_dem_punkt = std::strtol(exponent + 1, nullptr, 10) + 1;
    return z;
}

}  // namespace

std::string number_to_text(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    if (value == 0) return "0";
    FuenfzehnStellen z = fuenfzehn_stellen(value);
    std::string& ziffern = z.ziffern;
    ziffern.erase(ziffern.find_last_not_of('0') + 1);  // the first digit is never 0 here
    const long vor = z.vor_dem_punkt;
    std::string text = value < 0 ? "-" : "";
    // The plain form from 1E-04 up to below 1E+15, else the exponent form, as
    // printf's %.15G writes them, but always with ".": the window program runs
    // in the user's locale, whose separator may be a comma, and profiles must
    // read back in every locale.
    if (vor - 1 < -4 || vor - 1 >= 15) {
        text += ziffern.substr(0, 1);
        if (ziffern.size() > 1) text += "." + ziffern.substr(1);
        char exponent[24];
        std::snprintf(exponent, sizeof exponent, "E%c%02ld", vor - 1 < 0 ? '-' : '+', std::labs(vor - 1));
        return text + exponent;
    }
    if (vor <= 0) return text + "0." + std::string(static_cast<size_t>(-vor), '0') + ziffern;
    if (ziffern.size() <= static_cast<size_t>(vor)) return text + ziffern + std::string(static_cast<size_t>(vor) - ziffern.size(), '0');
    return text + ziffern.substr(0, static_cast<size_t>(vor)) + "." + ziffern.substr(static_cast<size_t>(vor));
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
    // The value with 15 significant digits, then rounded half away from zero
    // at the last place the pattern keeps.
    const FuenfzehnStellen z = fuenfzehn_stellen(v);
    const std::string& mantisse = z.ziffern;
    long punkt_stelle = z.vor_dem_punkt;  // digits before the point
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
