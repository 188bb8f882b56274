/*
 * Converts script values to the text and numbers the built-ins work with, and reads plain decimal
 * texts and date or time texts into doubles. als_string_text and wert_als_zahl switch on the
 * value's type, and wert_als_zahl hands texts to text_als_zahl. text_als_datum first splits the
 * text into numbers and separators with zerlegen, then checks whether the first three numbers form
 * a date, whether the rest forms a time, and checks the day with tag_gueltig. A date comes back
 * through ole_from_parts; every other path gives nullopt.
 */
#include "script/builtins/value_conversion.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "foundation/language.h"
#include "foundation/ole_date.h"
#include "script/date_text.h"
#include "script/engine.h"
#include "script/operators.h"

namespace galvora::builtins {

std::optional<std::string> als_string_text(const ZNSVariable& v) {
    switch (v.typ) {
    case TYP_INTEGER: return zahl_zu_text(v.als_integer());
    case TYP_DOUBLE: return double_ausgabe_text(v.als_double());
    // Without an engine a symbol has no name table to look in, so its text is empty.
    case TYP_SYMBOL: return zns() ? zns()->const_oba.e_name(v.als_integer()) : std::string();
    case TYP_STRING: return v.als_text();
    case TYP_DATUM: return ole_datum_formatieren(v.als_double(), format_datum_zeit);
    default: return std::nullopt;
    }
}

std::optional<double> text_als_zahl(std::string_view text) {
    if (text.empty()) return std::nullopt;
    // from_chars would accept "inf", "nan" and hexadecimal forms; only plain
    // decimal numbers count here.
    for (char c : text) {
        // Only these characters may appear; whether they form a number is left to from_chars.
        bool erlaubt = (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-';
        if (!erlaubt) return std::nullopt;
    }
    if (text.front() == '+' || text.front() == '-') return std::nullopt;
    double v = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
    // A partial parse such as "1.2.3" leaves ptr short of the end and is refused, as is an
    // overflow to infinity.
    if (r.ec != std::errc() || r.ptr != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<double> wert_als_zahl(const ZNSVariable& v) {
    switch (v.typ) {
    case TYP_INTEGER:
    case TYP_SYMBOL: return v.als_integer();
    case TYP_DOUBLE:
    case TYP_DATUM: return v.als_double();
    // A "0" in front lets the empty text read as 0 and refuses a sign.
    case TYP_STRING: return text_als_zahl("0" + v.als_text());
    default: return std::nullopt;
    }
}

namespace {

// Reads the unsigned numbers of a date or time text and the separators between them.
struct Teile {
    std::vector<int> zahlen;
    std::vector<char> trenner;  // trenner[i] stands after zahlen[i]
};

// A number may not start the text, follow a separator directly or end it; "15..03" and "15.03."
// both give nullopt.
std::optional<Teile> zerlegen(std::string_view t) {
    Teile teile;
    size_t i = 0;
    while (i < t.size()) {
        if (t[i] < '0' || t[i] > '9') return std::nullopt;
        long v = 0;
        size_t start = i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
            v = v * 10 + (t[i] - '0');
            // At most six digits and a value of at most 99999 per number, which also keeps v from
            // overflowing.
            if (v > 99999 || i - start > 5) return std::nullopt;
            ++i;
        }
        teile.zahlen.push_back(static_cast<int>(v));
        if (i < t.size()) {
            char c = t[i];
            if (c != '.' && c != '-' && c != '/' && c != ':' && c != ' ' && c != 'T') return std::nullopt;
            teile.trenner.push_back(c);
            ++i;
            while (c == ' ' && i < t.size() && t[i] == ' ') ++i;
            if (i == t.size()) return std::nullopt;
        }
    }
    return teile;
}

// Gregorian leap years: 2024 and 2000 allow 29 February, 1900 does not.
bool tag_gueltig(int j, int m, int d) {
    if (j < 100 || j > 9999 || m < 1 || m > 12 || d < 1) return false;
    static const int tage[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int max = tage[m - 1];
    if (m == 2 && ((j % 4 == 0 && j % 100 != 0) || j % 400 == 0)) max = 29;
    return d <= max;
}

}  // namespace

std::optional<double> text_als_datum(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    auto t = zerlegen(text);
    if (!t || t->zahlen.empty()) return std::nullopt;
    const auto& z = t->zahlen;
    const auto& s = t->trenner;
    DateParts p;
    size_t n = 0;
    bool datum = false;
    // A date needs the same first two separators, so "15.03.2023" qualifies while "15.03-2023" and
    // "18:00:00" do not.
    if (z.size() >= 3 && s[0] == s[1] && s[0] != ':') {
        // A dash always means year first; a slash means year first only when the first number has
        // three or more digits, so "2023/03/15" is y/m/d and "15/03/2023" is d/m/y.
        if (s[0] == '-' || (s[0] == '/' && z[0] >= 100)) {
            p.year = z[0], p.month = z[1], p.day = z[2];
        } else if (s[0] == '.' || s[0] == '/') {
            p.day = z[0], p.month = z[1], p.year = z[2];
            // Two-digit years pivot at 30: "15.03.23" becomes 2023, "15.03.85" becomes 1985.
            if (p.year < 100) p.year += p.year < 30 ? 2000 : 1900;
        } else {
            return std::nullopt;
        }
        if (!tag_gueltig(p.year, p.month, p.day)) return std::nullopt;
        datum = true;
        n = 3;
        // Only a blank or "T" may join the date to a time.
        if (n < z.size() && s[2] != ' ' && s[2] != 'T') return std::nullopt;
    }
    // What follows (or the whole text) must be a time: h:m or h:m:s.
    size_t rest = z.size() - n;
    if (rest != 0) {
        if (rest < 2 || rest > 3) return std::nullopt;
        // Checks the separators between the time's numbers only; s[n-1], between date and time,
        // was checked above.
        for (size_t i = n; i + 1 < z.size(); ++i)
            if (s[i] != ':') return std::nullopt;
        int h = z[n], m = z[n + 1], sek = rest == 3 ? z[n + 2] : 0;
        if (h > 23 || m > 59 || sek > 59) return std::nullopt;
        p.hour = h, p.minute = m, p.second = sek;
    } else if (!datum) {
        return std::nullopt;
    }
    if (!datum) {
        // A time alone is set on 30.12.1899, the OLE day zero, so the result is only the fraction
        // of the day.
        p.year = 1899, p.month = 12, p.day = 30;
    }
    return ole_from_parts(p);
}

}  // namespace galvora::builtins
