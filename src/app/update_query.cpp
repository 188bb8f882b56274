/*
 * Asks a server for the current release and beta version and tells the user what it found.
 * update_abfragen fetches the file with the address and time limit in force.
 * update_antwort_auswerten turns the HTTP reply into an UpdateAuskunft, which is either the
 * versions or a reason with a detail, and update_melden shows it as a message box. The address and
 * the time limit live in two function-local statics shared by the getters and setters; an empty
 * address or a limit of 0 or less falls back to the build's address and to ten seconds.
 */
#include "app/update_query.h"

#include <vector>

#include "foundation/language.h"
#include "foundation/messages.h"
#include "foundation/text_codec.h"

#ifndef GALVORA_UPDATE_URL
#error "GALVORA_UPDATE_URL, the address of the version file, is a build setting"
#endif

namespace galvora {

namespace {

constexpr long kStandardZeitlimitMs = 10000;

// Empty until set_update_adresse stores a text; storing "" again restores the build's address.
std::string& adresse_gesetzt() {
    static std::string adresse;
    return adresse;
}

// Any value not above 0 means the default, so a negative limit also gives ten seconds.
long& zeitlimit_gesetzt() {
    static long ms = 0;
    return ms;
}

// Removes only the space character: tabs and line breaks stay part of the text, and a text of
// blanks alone becomes "".
std::string blanks_entfernen(const std::string& text) {
    const size_t anfang = text.find_first_not_of(' ');
    if (anfang == std::string::npos) return {};
    const size_t ende = text.find_last_not_of(' ');
    return text.substr(anfang, ende - anfang + 1);
}

// Every ';' splits, empty fields included, and the result never has fewer than one field. "3.1;;x"
// gives "3.1", "", "x"; "" gives one empty field, so front() below always has an element.
std::vector<std::string> felder(const std::string& text) {
    std::vector<std::string> teile;
    size_t start = 0;
    for (;;) {
        const size_t trenner = text.find(';', start);
        teile.push_back(text.substr(start, trenner == std::string::npos ? std::string::npos : trenner - start));
        if (trenner == std::string::npos) return teile;
        start = trenner + 1;
    }
}

}  // namespace

std::string update_adresse() { return adresse_gesetzt().empty() ? GALVORA_UPDATE_URL : adresse_gesetzt(); }

void set_update_adresse(std::string adresse) { adresse_gesetzt() = std::move(adresse); }

long update_zeitlimit_ms() { return zeitlimit_gesetzt() > 0 ? zeitlimit_gesetzt() : kStandardZeitlimitMs; }

void set_update_zeitlimit_ms(long ms) { zeitlimit_gesetzt() = ms; }

UpdateAuskunft update_antwort_auswerten(const HttpAntwort& antwort) {
    UpdateAuskunft auskunft;
    // No reply at all: a failed connection gets its own reason; any other failure counts as no
    // answer within the limit.
    if (!antwort.erreicht) {
        auskunft.grund = antwort.fehlschlag == HttpFehlschlag::keine_verbindung ? UpdateGrund::keine_verbindung
                                                                                 : UpdateGrund::keine_antwort;
        return auskunft;
    }
    // Preset so that each early return below carries the same reason and the status, with the size
    // added where that was the fault.
    auskunft.grund = UpdateGrund::falsche_antwort;
    auskunft.einzelheit = "HTTP " + std::to_string(antwort.status);
    // A server's "Not Found" page or a redirect is no version file, however short.
    if (antwort.status < 200 || antwort.status > 299) return auskunft;
    // The read stops at 51 bytes, so a reply of exactly 51 or more is refused as "> 50 Bytes"
    // whether or not it was cut off.
    if (antwort.abgeschnitten || antwort.inhalt.size() > kUpdateAntwortHoechstens) {
        auskunft.einzelheit += ", > " + std::to_string(kUpdateAntwortHoechstens) + " Bytes";
        return auskunft;
    }
    if (antwort.inhalt.empty()) {
        auskunft.einzelheit += ", 0 Bytes";
        return auskunft;
    }
    auskunft.grund = UpdateGrund::unbekannt;
    auskunft.einzelheit.clear();
    // A short reply is shown as it is, also with an empty release part.
    const std::vector<std::string> teile = felder(blanks_entfernen(decode_text(antwort.inhalt)));
    auskunft.verfuegbar = true;
    auskunft.release = teile.front();
    auskunft.beta = teile.size() > 1 ? teile[1] : std::string();
    if (auskunft.beta.empty()) auskunft.beta = inq("Msg", "MsgInfoNoBeta");
    return auskunft;
}

UpdateAuskunft update_abfragen() {
    HttpAnfrage anfrage;
    anfrage.adresse = update_adresse();
    anfrage.agent = kUpdateAgent;
    anfrage.zeitlimit_ms = update_zeitlimit_ms();
    anfrage.hoechstens_bytes = kUpdateLesegrenze;
    return update_antwort_auswerten(http_holen(anfrage));
}

std::string update_server(const std::string& adresse) {
    const size_t schema = adresse.find("://");
    const size_t anfang = schema == std::string::npos ? 0 : schema + 3;
    std::string server = adresse.substr(anfang, adresse.find_first_of("/?#", anfang) - anfang);
    // Whatever stands before an "@" is a user's name, not the server's.
    if (const size_t at = server.rfind('@'); at != std::string::npos) server.erase(0, at + 1);
    return server.empty() ? adresse : server;
}

void update_melden(const UpdateAuskunft& auskunft) {
    if (auskunft.verfuegbar) {
        meldung(program_title(), MB_ICON_INFORMATION, "MsgInfoUpdate", {auskunft.release, auskunft.beta});
        return;
    }
    // Names the server of the address now in force, which is a test's own server when one was set.
    const std::string server = update_server(update_adresse());
    switch (auskunft.grund) {
        case UpdateGrund::keine_verbindung:
            meldung(program_title(), MB_ICON_INFORMATION, "MsgInfoNoConnection", {server});
            break;
        case UpdateGrund::keine_antwort: {
            // The limit in whole seconds, rounded up: a limit below one second still reads 1.
            const long sekunden = (update_zeitlimit_ms() + 999) / 1000;
            meldung(program_title(), MB_ICON_INFORMATION, "MsgInfoNoAnswer", {server, std::to_string(sekunden)});
            break;
        }
        case UpdateGrund::falsche_antwort:
            meldung(program_title(), MB_ICON_INFORMATION, "MsgInfoBadAnswer", {server, auskunft.einzelheit});
            break;
        // This message names neither a server nor a detail.
        case UpdateGrund::unbekannt:
            meldung(program_title(), MB_ICON_INFORMATION, "MsgInfoNotAvailable");
            break;
    }
}

}  // namespace galvora
