/*
 * Reads a text file a script asked for into lines and builds script arrays from those lines in two
 * formats. skripttextdatei_lesen caps the read at a third of the free script memory, turns an
 * EFBIG from the read gate into a thrown ZNSSpeichergrenze, and gives nullopt for other failures.
 * Both builders first make the result an array. When the read fails they copy the error value over
 * it; otherwise they add one text value per accepted line.
 */
#include "script/ini_reader.h"

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

#include "foundation/read_gate.h"
#include "foundation/text_codec.h"
#include "script/engine.h"

namespace galvora {

namespace {

// Only blanks are stripped, so a line that starts with a tab is neither a comment nor a header.
std::string_view trimmen(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

void auf_fehler(ZNSVariable& ergebnis) {
    auto f = fehler_kopie();
    f->copy(ergebnis);
}

std::optional<std::vector<std::string>> zeilen_lesen(const std::string& pfad) {
    std::error_code ec;
    return skripttextdatei_lesen(pfad, ec);
}

ZNSWertRef text_wert(std::string_view name, std::string_view text) {
    auto v = neuer_wert();
    v->bezeichner = std::string(name);
    v->set_string(std::string(text));
    return v;
}

}  // namespace

void ini_datei_lesen(const std::string& pfad, ZNSVariable& ergebnis) {
    auto wurzel = ergebnis.set_array();
    auto zeilen = zeilen_lesen(pfad);
    if (!zeilen) return auf_fehler(ergebnis);
    std::shared_ptr<ZNSArray> sektion;
    // Points sektion at the array stored under the header name in wurzel; entries go there until
    // the next header.
    auto sektion_anlegen = [&](std::string_view name) {
        auto element = wurzel->item(ZNSIndex::key(std::string(name)));
        sektion = element->set_array();
    };
    for (const auto& roh : *zeilen) {
        std::string_view zeile = trimmen(roh);
        if (zeile.empty() || zeile.front() == ';') continue;
        // "[ Main ]" opens the section "Main"; "[]" opens one whose name is empty.
        if (zeile.size() >= 2 && zeile.front() == '[' && zeile.back() == ']') {
            sektion_anlegen(trimmen(zeile.substr(1, zeile.size() - 2)));
            continue;
        }
        // This runs before the '=' test, so even a line without '=' that comes before the first
        // header creates GLOBAL.
        if (!sektion) sektion_anlegen("GLOBAL");
        size_t gleich = zeile.find('=');
        if (gleich == std::string_view::npos) continue;
        std::string_view schluessel = trimmen(zeile.substr(0, gleich));
        if (schluessel.empty()) continue;
        // Only the first '=' splits: "a = b=c" adds "a" with the text "b=c". A repeated key is
        // added again.
        sektion->add(text_wert(schluessel, trimmen(zeile.substr(gleich + 1))));
    }
}

void ion_datei_lesen(const std::string& pfad, ZNSVariable& ergebnis) {
    auto wurzel = ergebnis.set_array();
    auto zeilen = zeilen_lesen(pfad);
    if (!zeilen) return auf_fehler(ergebnis);
    for (const auto& roh : *zeilen) {
        std::string_view zeile = trimmen(roh);
        if (zeile.empty()) continue;
        std::string_view name, text;
        if (zeile.front() == '"') {
            size_t zu = zeile.find('"', 1);
            // A line whose closing quote is missing, or an unquoted line without a blank, is
            // dropped whole.
            if (zu == std::string_view::npos) continue;
            name = zeile.substr(1, zu - 1);
            text = zeile.substr(zu + 1);
        } else {
            size_t blank = zeile.find(' ');
            if (blank == std::string_view::npos) continue;
            name = zeile.substr(0, blank);
            text = zeile.substr(blank + 1);
        }
        name = trimmen(name);
        if (name.empty()) continue;
        wurzel->add(text_wert(name, trimmen(text)));
    }
}

std::optional<std::vector<std::string>> skripttextdatei_lesen(const std::string& pfad, std::error_code& ec) {
    ec.clear();
    if (pfad.empty()) {
        ec = std::make_error_code(std::errc::no_such_file_or_directory);
        return std::nullopt;
    }
    const size_t grenze = wertspeicher_grenze();
    // Free memory is 0 once usage reaches the limit. A third of it is the cap because the file is
    // held three times. Example: limit 90 and used 30 give free 60 and a cap of 20.
    const size_t frei = wertspeicher_belegt() < grenze ? grenze - wertspeicher_belegt() : 0;
    auto bytes = lesetor_lesen(std::filesystem::path(pfad), Lesezweck::skript, frei / 3, ec);
    if (!bytes) {
        if (ec.value() == EFBIG) throw ZNSSpeichergrenze();
        return std::nullopt;
    }
    return split_lines(decode_text(*bytes));
}

}  // namespace galvora
