#define PCRE2_CODE_UNIT_WIDTH 8
#include "script/builtins/regular_expression.h"

#include <pcre2.h>

#include <cstdint>
#include <new>
#include <stdexcept>

#include "foundation/stop_check.h"
#include "script/builtins/builtin_frame.h"

namespace galvora::builtins {

namespace {

// Enough for any sensible template pattern; a single match that backtracks
// beyond this is stopped, as a call past its budget is (error 105).
constexpr uint32_t treffer_grenze = 1'000'000;
constexpr uint32_t tiefen_grenze = 10'000;
constexpr uint32_t speicher_grenze_kib = 64 * 1024;

// The step budget of one call: ordinary patterns take one to five steps a
// byte of the text; one that searches the rest of the text again from each
// position takes about as many steps a byte as the text has bytes.
constexpr uint64_t grundschritte = 50'000'000;
constexpr uint64_t schritte_je_byte = 50;
// Steps between two tests of the stop.
constexpr uint64_t pruefabstand = uint64_t{1} << 20;

enum class Ende { keines, budget, stopp };

// The steps of one call, counted by the callout PCRE2 makes before each item
// of the pattern it tries (PCRE2_AUTO_CALLOUT).
struct Zaehlung {
    uint64_t schritte = 0;
    uint64_t budget = 0;
    uint64_t naechste_pruefung = pruefabstand;
    size_t stelle = 0;  // where the matcher stood at the step before
    Ende ende = Ende::keines;
};

int schritt(pcre2_callout_block* block, void* daten) {
    Zaehlung& z = *static_cast<Zaehlung*>(daten);
    const size_t stelle = block->current_position;
    // An item that ran over many characters (a repeat, a back reference)
    // counts them too, and so does the jump back to where the next try
    // begins.
    z.schritte += 1 + (stelle > z.stelle ? stelle - z.stelle : z.stelle - stelle);
    z.stelle = stelle;
    if (z.schritte > z.budget) {
        z.ende = Ende::budget;
        return PCRE2_ERROR_CALLOUT;
    }
    if (z.schritte >= z.naechste_pruefung) {
        z.naechste_pruefung = z.schritte + pruefabstand;
        if (stop_requested()) {
            z.ende = Ende::stopp;
            return PCRE2_ERROR_CALLOUT;
        }
    }
    return 0;
}

[[noreturn]] void pcre2_fehler(int nummer) {
    PCRE2_UCHAR puffer[256];
    pcre2_get_error_message(nummer, puffer, sizeof puffer);
    throw std::runtime_error(reinterpret_cast<const char*>(puffer));
}

bool utf8_fehler(int rc) { return rc <= PCRE2_ERROR_UTF8_ERR1 && rc >= PCRE2_ERROR_UTF8_ERR21; }

}  // namespace

struct RegulaererAusdruck::Daten {
    std::string muster;
    uint32_t optionen = PCRE2_UTF | PCRE2_AUTO_CALLOUT;
    // The pattern for texts of valid UTF-8, and the one for a text that is
    // not (made when one comes): its invalid bytes never match. The second
    // looks through the rest of the text at every match again, so a call
    // with it counts that as steps too.
    pcre2_code* code = nullptr;
    pcre2_code* code_ungueltig = nullptr;
    pcre2_match_context* kontext = nullptr;
    pcre2_match_data* treffer = nullptr;
    Zaehlung zaehlung;
    // Of the call under way: the pattern it uses, and whether its text is
    // known to be valid UTF-8 (PCRE2 then need not check it at every match).
    pcre2_code* aktiv = nullptr;
    bool text_geprueft = false;

    ~Daten() {
        if (treffer) pcre2_match_data_free(treffer);
        if (kontext) pcre2_match_context_free(kontext);
        if (code_ungueltig) pcre2_code_free(code_ungueltig);
        if (code) pcre2_code_free(code);
    }

    pcre2_code* uebersetzen(uint32_t weitere) const {
        int fehler = 0;
        PCRE2_SIZE stelle = 0;
        pcre2_code* c = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(muster.data()), muster.size(), optionen | weitere,
                                      &fehler, &stelle, nullptr);
        if (!c) pcre2_fehler(fehler);
        return c;
    }

    // A new call over a text of `bytes` bytes: its own budget.
    void beginnen(size_t bytes) {
        zaehlung = Zaehlung{};
        zaehlung.budget = grundschritte + schritte_je_byte * static_cast<uint64_t>(bytes);
        aktiv = code;
        text_geprueft = false;
    }

    int einmal(std::string_view text, size_t start) {
        const uint32_t optionen_jetzt = text_geprueft ? PCRE2_NO_UTF_CHECK : 0;
        return pcre2_match(aktiv, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), start, optionen_jetzt,
                           treffer, kontext);
    }

    // Runs one match from start; false when nothing matches; throws at the
    // budget, on a stop, on a limit or an error.
    bool suchen(std::string_view text, size_t start) {
        if (aktiv == code_ungueltig) zaehlung.schritte += text.size() - start;
        int rc = einmal(text, start);
        if (aktiv == code && utf8_fehler(rc)) {
            if (!code_ungueltig) code_ungueltig = uebersetzen(PCRE2_MATCH_INVALID_UTF);
            aktiv = code_ungueltig;
            zaehlung.schritte += text.size() - start;
            rc = einmal(text, start);
        } else if (aktiv == code) {
            text_geprueft = true;
        }
        if (rc == PCRE2_ERROR_NOMATCH) return false;
        if (rc == PCRE2_ERROR_CALLOUT && zaehlung.ende == Ende::budget) melden(QIM_SCHRITTGRENZE);
        // One match that backtracks past PCRE2's own limits is a search
        // that takes too much as well, whatever budget the call had left.
        if (rc == PCRE2_ERROR_MATCHLIMIT || rc == PCRE2_ERROR_DEPTHLIMIT || rc == PCRE2_ERROR_HEAPLIMIT)
            melden(QIM_SCHRITTGRENZE);
        if (rc == PCRE2_ERROR_CALLOUT && zaehlung.ende == Ende::stopp) throw std::runtime_error("stopped");
        if (rc < 0) pcre2_fehler(rc);
        return true;
    }
};

RegulaererAusdruck::RegulaererAusdruck(std::string_view muster, bool gross_klein_egal) : d_(std::make_unique<Daten>()) {
    d_->muster = std::string(muster);
    if (gross_klein_egal) d_->optionen |= PCRE2_CASELESS;
    d_->code = d_->uebersetzen(0);
    d_->kontext = pcre2_match_context_create(nullptr);
    d_->treffer = pcre2_match_data_create_from_pattern(d_->code, nullptr);
    if (!d_->kontext || !d_->treffer) throw std::bad_alloc();
    pcre2_set_match_limit(d_->kontext, treffer_grenze);
    pcre2_set_depth_limit(d_->kontext, tiefen_grenze);
    pcre2_set_heap_limit(d_->kontext, speicher_grenze_kib);
    pcre2_set_callout(d_->kontext, schritt, &d_->zaehlung);
}

RegulaererAusdruck::~RegulaererAusdruck() = default;

std::optional<size_t> RegulaererAusdruck::erster_treffer(std::string_view text) {
    d_->beginnen(text.size());
    if (!d_->suchen(text, 0)) return std::nullopt;
    return pcre2_get_ovector_pointer(d_->treffer)[0];
}

std::string RegulaererAusdruck::ersetzen(std::string_view text, std::string_view ersatz, bool alle,
                                        const std::function<void(size_t)>& laenge_pruefen) {
    d_->beginnen(text.size());
    std::string out;
    size_t pos = 0;       // where the unsearched text begins
    size_t kopiert = 0;   // text up to here is in out
    const uint32_t gruppen = pcre2_get_ovector_count(d_->treffer);
    while (pos <= text.size() && d_->suchen(text, pos)) {
        const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(d_->treffer);
        const size_t anfang = ov[0], ende = ov[1];
        // Every piece is measured before it is added: the literal characters
        // of the replacement at once, each copied part of the text on its own.
        auto anfuegen = [&](std::string_view teil) {
            if (laenge_pruefen) laenge_pruefen(out.size() + teil.size() + ersatz.size());
            out.append(teil);
        };
        anfuegen(text.substr(kopiert, anfang - kopiert));
        for (size_t i = 0; i < ersatz.size(); ++i) {
            char c = ersatz[i];
            if (c != '$' || i + 1 >= ersatz.size()) {
                out += c;
                continue;
            }
            char n = ersatz[i + 1];
            if (n == '$') {
                out += '$';
                ++i;
            } else if (n == '&') {
                anfuegen(text.substr(anfang, ende - anfang));
                ++i;
            } else if (n == '`') {
                anfuegen(text.substr(0, anfang));
                ++i;
            } else if (n == '\'') {
                anfuegen(text.substr(ende));
                ++i;
            } else if (n >= '0' && n <= '9') {
                // Two digits when that group exists, else one; a missing group stays literal.
                uint32_t g = static_cast<uint32_t>(n - '0');
                size_t laenge = 1;
                if (i + 2 < ersatz.size() && ersatz[i + 2] >= '0' && ersatz[i + 2] <= '9') {
                    uint32_t g2 = g * 10 + static_cast<uint32_t>(ersatz[i + 2] - '0');
                    if (g2 >= 1 && g2 < gruppen) g = g2, laenge = 2;
                }
                if (g >= 1 && g < gruppen) {
                    if (ov[2 * g] != PCRE2_UNSET) anfuegen(text.substr(ov[2 * g], ov[2 * g + 1] - ov[2 * g]));
                    i += laenge;
                } else {
                    out += c;
                }
            } else {
                out += c;
            }
        }
        kopiert = ende;
        if (!alle) break;
        if (ende == anfang) {
            // An empty match moves on by one character.
            if (ende >= text.size()) break;
            size_t naechster = ende + 1;
            while (naechster < text.size() && (static_cast<unsigned char>(text[naechster]) & 0xC0) == 0x80) ++naechster;
            pos = naechster;
        } else {
            pos = ende;
        }
    }
    if (laenge_pruefen) laenge_pruefen(out.size() + text.size() - kopiert);
    out.append(text.substr(kopiert));
    return out;
}

}  // namespace galvora::builtins
