/*
 * Test support for the built-in script functions: a fixture that registers the built-ins and runs
 * templates, a uniquely named temporary folder, and a scripted host. Tests fill FakeHost's public
 * fields with a picture's EXIF, IPTC and comment data and its directories. They then install the
 * host through HostScope and run templates with lauf or pruefen. FakeHost answers every metadata
 * query from those fields alone. It records each drawing call as a line of text in zeichnungen, so
 * tests can compare the calls as plain strings.
 */
#pragma once
// Shared set-up of the built-in tests: a template run checked against its
// output and ERRN_LAST, and a host that holds a picture's metadata, a run's
// directories and the drawing calls it received.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "foundation/language.h"
#include "foundation/string_helpers.h"
#include "script/builtins/builtin_frame.h"
#include "script/builtins/builtin_host.h"
#include "script/script_test_support.h"
#include "script/trial_run.h"

namespace galvora::testing {

// One table row for pruefen: a template, the exact output it must produce, and the ERRN_LAST value
// expected after the run.
struct Fall {
    std::string vorlage;
    std::string ausgabe;
    int32_t errn = 0;
};

class BuiltinTest : public ScriptTest {
protected:
    // The base set-up runs first, so the built-ins are registered into an environment that is
    // already prepared.
    void SetUp() override {
        ScriptTest::SetUp();
        eingebaute_funktionen_registrieren();
    }

    // Runs the template; ERRN_LAST starts at 0, so a silent failure leaves 0.
    ZNSProbelauf lauf(const std::string& vorlage, const std::string& modul = "") {
        ZNSProbelauf r = skript_probelauf(vorlage, modul);
        // EXPECT_EQ does not abort, so a compile failure is reported with the template and message
        // and the result is still returned for further checks.
        EXPECT_EQ(r.compile_code, 0) << vorlage << "\n" << r.meldung;
        return r;
    }

    void pruefen(const std::vector<Fall>& faelle) {
        for (const auto& f : faelle) {
            // Each case gets its own run, so one failing row does not stop the rest; the messages
            // name the template and, for errn, the error text.
            ZNSProbelauf r = lauf(f.vorlage);
            EXPECT_EQ(r.ausgabe, f.ausgabe) << f.vorlage;
            EXPECT_EQ(r.errn, f.errn) << f.vorlage << "\n" << r.errs;
        }
    }
};

// A temporary folder removed with the object.
class TempOrdner {
public:
    TempOrdner() {
        // The process id and a per-process counter make each name distinct, e.g.
        // "galvora-builtins-1234-0" and then "-1" within process 1234.
        pfad_ = std::filesystem::temp_directory_path() /
                ("galvora-builtins-" + std::to_string(::getpid()) + "-" + std::to_string(zaehler()++));
        std::filesystem::create_directories(pfad_);
    }
    ~TempOrdner() {
        // The error_code overload keeps the destructor from throwing when removal fails.
        std::error_code ec;
        std::filesystem::remove_all(pfad_, ec);
    }
    const std::filesystem::path& pfad() const { return pfad_; }
    std::string datei(const std::string& name) const { return (pfad_ / name).string(); }

private:
    // A function-local static shared by all instances; each construction takes the current value
    // and advances it.
    static int& zaehler() {
        static int z = 0;
        return z;
    }
    std::filesystem::path pfad_;
};

// A host holding real values: EXIF sections, definitions, IPTC values,
// comments, directories of pictures, and a record of the drawing calls.
class FakeHost : public BuiltinHost {
public:
    struct Definition {
        int32_t code, section, tag, index;
        ExifDefinition def;
    };
    struct Bild {
        std::string name, typ;
        int32_t breite = 0, hoehe = 0;
    };

    std::map<int32_t, std::vector<ExifEintrag>> exif;  // section -> entries
    int32_t makernote_code = 0;
    double brennweitenfaktor = 1.5;
    std::vector<Definition> definitionen;
    std::vector<std::pair<int32_t, std::string>> iptc;      // dataset, text; a number listed again repeats it
    std::map<int32_t, std::string> iptc_namen;              // definitions
    std::vector<std::pair<std::string, std::string>> kommentare;  // key, text
    std::vector<std::pair<std::string, std::vector<Bild>>> verzeichnisse;
    bool bildseiten = true;
    std::vector<std::string> zeichnungen;
    int32_t farbe = 0x336699;

    bool bild_hat_exif() override {
        // Sections with empty lists are skipped, because bild_exif_wert and bild_exif_nummer
        // create empty entries through operator[].
        for (auto& [s, l] : exif)
            if (!l.empty()) return true;
        return false;
    }
    int32_t bild_exifkennung() override { return makernote_code; }
    int64_t bild_exif_anzahl(int32_t section) override {
        auto it = exif.find(section);
        return it == exif.end() ? 0 : static_cast<int64_t>(it->second.size());
    }
    bool bild_exif_wert(int32_t section, int32_t tag, ExifEintrag& e) override {
        // The first entry with the tag wins; an unknown section gets an empty list inserted and
        // yields false.
        for (const auto& x : exif[section])
            if (x.tag == tag) return e = x, true;
        return false;
    }
    bool bild_exif_nummer(int32_t section, int64_t position, int64_t& tag) override {
        const auto& l = exif[section];
        // Positions are 1-based: position 1 is the first entry of the section.
        if (position < 1 || position > static_cast<int64_t>(l.size())) return false;
        tag = l[static_cast<size_t>(position - 1)].tag;
        return true;
    }
    // The factor scales the given value, e.g. 50 with the default 1.5 gives 75.
    double bild_brennweitenfaktor(double x) override { return x * brennweitenfaktor; }
    int32_t exif_tag_suchen(int32_t code, int32_t section, const std::string& name) override {
        // The code must match only in section 3; other sections ignore it. Names compare
        // case-insensitively and the first definition in vector order wins.
        for (const auto& d : definitionen)
            if (d.section == section && (section != 3 || d.code == code) && utf8_equal_nocase(d.def.name, name))
                return d.tag;
        return -1;
    }
    std::optional<ExifDefinition> exif_definition(int32_t code, int32_t section, int32_t tag, int32_t index) override {
        for (const auto& d : definitionen)
            if (d.section == section && (section != 3 || d.code == code) && d.tag == tag && d.index == index)
                return d.def;
        return std::nullopt;
    }
    // A dataset listed more than once is repeated, as a picture stores keywords.
    bool bild_iptc_wert(int32_t nummer, std::string& text) override {
        std::vector<std::string> werte;
        if (!bild_iptc_werte(nummer, werte)) return false;
        // front() is safe because bild_iptc_werte returned true only with values; e.g. entries
        // (25,"a"),(25,"b") give "a,b".
        text = werte.front();
        for (size_t i = 1; i < werte.size(); ++i) text += "," + werte[i];
        return true;
    }
    bool bild_iptc_werte(int32_t nummer, std::vector<std::string>& werte) override {
        // Cleared first so the result holds only this number's values, in their listed order.
        werte.clear();
        for (const auto& [n, t] : iptc)
            if (n == nummer) werte.push_back(t);
        return !werte.empty();
    }
    // Counts distinct dataset numbers, not values: three values under two numbers count as 2.
    int64_t bild_iptc_anzahl() override { return static_cast<int64_t>(iptc_nummern().size()); }
    bool bild_iptc_nummer(int64_t position, int64_t& nummer) override {
        // Rebuilt on each call; position 1 is the first distinct number met in iptc.
        const std::vector<int32_t> nummern = iptc_nummern();
        if (position < 1 || position > static_cast<int64_t>(nummern.size())) return false;
        nummer = nummern[static_cast<size_t>(position - 1)];
        return true;
    }
    // Each dataset number once, in the order of its first value.
    std::vector<int32_t> iptc_nummern() const {
        std::vector<int32_t> nummern;
        for (const auto& [n, t] : iptc)
            if (std::find(nummern.begin(), nummern.end(), n) == nummern.end()) nummern.push_back(n);
        return nummern;
    }
    int32_t iptc_tag_suchen(const std::string& name) override {
        // The map iterates in ascending number order, so if two numbers share a name the lower one
        // is returned.
        for (const auto& [n, t] : iptc_namen)
            if (utf8_equal_nocase(t, name)) return n;
        return -1;
    }
    bool iptc_tagname(int32_t nummer, std::string& name) override {
        auto it = iptc_namen.find(nummer);
        if (it == iptc_namen.end()) return false;
        name = it->second;
        return true;
    }
    int64_t bild_kommentar_anzahl() override { return static_cast<int64_t>(kommentare.size()); }
    bool bild_kommentar_text(const std::string& key, std::string& text) override {
        // The first key equal to the requested one ignoring case supplies the text.
        for (const auto& [k, t] : kommentare)
            if (utf8_equal_nocase(k, key)) return text = t, true;
        return false;
    }
    bool bild_kommentar_pos_text(int64_t p, std::string& text) override {
        if (p < 1 || p > static_cast<int64_t>(kommentare.size())) return false;
        text = kommentare[static_cast<size_t>(p - 1)].second;
        return true;
    }
    bool bild_kommentar_schluessel(int64_t p, std::string& key) override {
        if (p < 1 || p > static_cast<int64_t>(kommentare.size())) return false;
        key = kommentare[static_cast<size_t>(p - 1)].first;
        return true;
    }
    bool verzeichnis_info(int32_t n, int32_t modus, ZNSVariable& r) override {
        if (n < 1 || n > static_cast<int32_t>(verzeichnisse.size())) return false;
        const auto& v = verzeichnisse[static_cast<size_t>(n - 1)];
        // Mode 0 gives the number of pictures, mode 1 the directory name; any other mode fails and
        // leaves r unset.
        if (modus == 0) r.set_integer(static_cast<int32_t>(v.second.size()));
        else if (modus == 1) r.set_string(v.first);
        else return false;
        return true;
    }
    bool bild_info(int32_t d, int32_t p, int32_t code, ZNSVariable& r) override {
        // d 0 means p counts through all directories together. With directories of 2 and 3
        // pictures, p 4 skips the first (p becomes 2) and selects picture 2 of directory 2.
        if (d < 0 || code < 2 || code > 14 || p < 1) return false;
        if (d == 0) {
            for (size_t i = 0; i < verzeichnisse.size(); ++i) {
                int32_t n = static_cast<int32_t>(verzeichnisse[i].second.size());
                if (p <= n) {
                    d = static_cast<int32_t>(i) + 1;
                    break;
                }
                p -= n;
            }
            if (d == 0) return false;
        }
        if (d > static_cast<int32_t>(verzeichnisse.size())) return false;
        const auto& v = verzeichnisse[static_cast<size_t>(d - 1)];
        if (p > static_cast<int32_t>(v.second.size())) return false;
        const Bild& b = v.second[static_cast<size_t>(p - 1)];
        switch (code) {
        // The path is directory/name.type, URL-encoded as a whole.
        case 2: r.set_string(url_kodieren(v.first + "/" + b.name + "." + b.typ)); break;
        // With bildseiten false every picture reports an empty page address.
        case 3: r.set_string(bildseiten ? url_kodieren(v.first + "/" + b.name + ".html") : ""); break;
        case 4: r.set_string(b.name); break;
        case 5: r.set_string(b.typ); break;
        // Every picture gets the same date value.
        case 6: r.set_datum(45000.5); break;
        case 8: r.set_integer(b.breite); break;
        case 9: r.set_integer(b.hoehe); break;
        // Codes without a case, such as 7 or 10 to 14, return the code itself, which lets tests
        // see which code reached the host.
        default: r.set_integer(code); break;
        }
        return true;
    }
    // Each drawing call appends one line, a word followed by its arguments in call order.
    void bild_drehen(int32_t v) override { zeichnungen.push_back("drehen " + std::to_string(v)); }
    void bild_spiegeln(int32_t r) override { zeichnungen.push_back("spiegeln " + std::to_string(r)); }
    void linie_zeichnen(int32_t f, int32_t x1, int32_t y1, int32_t x2, int32_t y2) override {
        zeichnungen.push_back("linie " + werte({f, x1, y1, x2, y2}));
    }
    void ellipse_zeichnen(int32_t f, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t d, int32_t m) override {
        zeichnungen.push_back("ellipse " + werte({f, x1, y1, x2, y2, d, m}));
    }
    void rechteck_fuellen(int32_t f, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t d) override {
        zeichnungen.push_back("rechteck " + werte({f, x1, y1, x2, y2, d}));
    }
    int32_t durchschnittsfarbe() override { return farbe; }

private:
    // Joins the numbers with single spaces, e.g. {1, 2, 3} gives "1 2 3".
    static std::string werte(std::initializer_list<int32_t> l) {
        std::string s;
        for (int32_t v : l) s += (s.empty() ? "" : " ") + std::to_string(v);
        return s;
    }
};

// Installs a host for the lifetime of the object.
class HostScope : public BuiltinHostScope {
public:
    // h is dereferenced here, so it must not be null.
    explicit HostScope(BuiltinHost* h) : BuiltinHostScope(*h) {}
};

}  // namespace galvora::testing
