#include "generation/run_statistics.h"

#include <langinfo.h>

#include <clocale>
#include <optional>
#include <vector>

#include "foundation/language.h"
#include "foundation/messages.h"
#include "image/image_file_record.h"
#include "script/date_text.h"

namespace galvora {

namespace {

// A locale nobody chose for its numbers: the untranslated C and POSIX ones
// (C.UTF-8 among them).
bool unuebersetzt(const std::string& name) {
    return name == "C" || name == "POSIX" || name.starts_with("C.");
}

// The signs of the locale the environment names; none where it names no
// locale of the user's (C, POSIX) or one that is not installed.
std::optional<Zahlzeichen> locale_zahlzeichen() {
    const char* current = std::setlocale(LC_NUMERIC, nullptr);
    const std::string previous = current != nullptr ? current : "C";
    std::optional<Zahlzeichen> signs;
    if (const char* chosen = std::setlocale(LC_NUMERIC, ""); chosen != nullptr && !unuebersetzt(chosen)) {
        signs.emplace();
        signs->dezimal = nl_langinfo(RADIXCHAR);
        signs->tausender = nl_langinfo(THOUSEP);
    }
    std::setlocale(LC_NUMERIC, previous.c_str());
    return signs;
}

// Read once, before main, while the program runs one thread (the moment's
// switch of the numeric category would reach what other threads write).
const std::optional<Zahlzeichen>& locale_beim_start() {
    static const std::optional<Zahlzeichen> signs = locale_zahlzeichen();
    return signs;
}
[[maybe_unused]] const std::optional<Zahlzeichen>& zahlzeichen_beim_start = locale_beim_start();

// A text of the current language, where it has one.
std::string sprachtext(const char* key, const char* otherwise) {
    const std::string text = inq("Global", key);
    return text.empty() || text.starts_with("?") ? otherwise : text;
}

// The locale's signs where it has its own, else those of the texts'
// language, so that a German text never shows an English number.
Zahlzeichen ergaenzt(std::optional<Zahlzeichen> locale) {
    Zahlzeichen signs = locale.value_or(Zahlzeichen{});
    if (signs.dezimal.empty()) {
        signs.dezimal = sprachtext("NumberDecimalSign", ".");
        signs.tausender = sprachtext("NumberGroupSign", signs.dezimal == "," ? "." : ",");
    }
    // Without a grouping of its own the locale still gets a readable number.
    if (signs.tausender.empty()) signs.tausender = signs.dezimal == "," ? "." : ",";
    return signs;
}

}  // namespace

Zahlzeichen zahlzeichen_lesen() { return ergaenzt(locale_zahlzeichen()); }

Zahlzeichen zahlzeichen() { return ergaenzt(locale_beim_start()); }

std::string zahl_gruppiert(int64_t number, const Zahlzeichen& signs) {
    const bool negative = number < 0;
    // Works on the unsigned magnitude, so the smallest value has one too.
    uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(number) : static_cast<uint64_t>(number);
    const std::string digits = std::to_string(magnitude);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += signs.tausender;
        out += digits[i];
    }
    return negative ? "-" + out : out;
}

std::string sekunden_text(int64_t milliseconds, const Zahlzeichen& signs) {
    // Rounded to tenths, halves away from zero.
    const int64_t tenths = (milliseconds >= 0 ? milliseconds + 50 : milliseconds - 50) / 100;
    const int64_t whole = tenths / 10;
    const int64_t fraction = tenths % 10;
    std::string text = std::to_string(whole < 0 ? -whole : whole) + signs.dezimal +
                       std::to_string(fraction < 0 ? -fraction : fraction);
    return tenths < 0 ? "-" + text : text;
}

std::string bildprotokoll_text(const std::string& pattern, const ZNImageFile& record) {
    return platzhalter_ersetzen(pattern, {record.ODateiname, ole_datum_formatieren(record.ODatum, inq("Global", "FormatDateTime")),
                                          std::to_string(record.ODimX) + " x " + std::to_string(record.ODimY),
                                          zahl_gruppiert(record.OBytes)});
}

namespace {

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t at; (at = text.find("%n", start)) != std::string::npos; start = at + 2)
        lines.push_back(text.substr(start, at - start));
    lines.push_back(text.substr(start));
    return lines;
}

// The count a line of the statistics speaks of: that of its first
// placeholder, the bytes' line speaking of the pictures; -1 for the seconds
// (a decimal, never one) and a line without a number.
int64_t count_of_line(const std::string& line, const Laufstatistik& values) {
    const size_t at = line.find('%');
    if (at == std::string::npos || at + 1 >= line.size()) return -1;
    switch (line[at + 1]) {
        case '2': return values.verzeichnisse;
        case '3':
        case '4': return values.bilder;
        case '5': return values.clones;
        case '6': return values.thumbnails;
        case '7': return values.seiten;
        default: return -1;
    }
}

}  // namespace

std::string statistik_text(const std::string& pattern, const Laufstatistik& values, const std::string& singular) {
    std::vector<std::string> lines = lines_of(pattern);
    const std::vector<std::string> one = lines_of(singular);
    std::string chosen;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) chosen += "%n";
        chosen += one.size() == lines.size() && count_of_line(lines[i], values) == 1 ? one[i] : lines[i];
    }
    return platzhalter_ersetzen(chosen, {sekunden_text(values.millisekunden), std::to_string(values.verzeichnisse),
                                         std::to_string(values.bilder), zahl_gruppiert(values.bytes),
                                         std::to_string(values.clones), std::to_string(values.thumbnails),
                                         std::to_string(values.seiten)});
}

}  // namespace galvora
