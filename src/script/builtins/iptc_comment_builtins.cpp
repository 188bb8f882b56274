// iptc, iptccount, iptctag, iptctagname, imagecomment, imagecommentcount and
// imagecommentkey.
#include "script/builtins/host_access.h"

namespace galvora::builtins {

namespace {

// Error numbers these builtins report: 15 for a tag name the definitions lack, 16 for a position
// out of range, 17 for a dataset number without a name, 18 for a dataset the picture lacks and 19
// for a missing comment.
constexpr int32_t IPTC_NAME_UNBEKANNT = 15;
constexpr int32_t IPTC_POSITION = 16;
constexpr int32_t IPTC_NUMMER_UNBEKANNT = 17;
constexpr int32_t IPTC_FEHLT = 18;
constexpr int32_t KOMMENTAR_FEHLT = 19;

int32_t iptc_nummer_zum_namen(const std::string& name) {
    // The host answers -1 for a name it does not know, and that is reported as error 15 rather
    // than being passed on as a dataset number.
    int32_t n = host().iptc_tag_suchen(name);
    if (n == -1) melden(IPTC_NAME_UNBEKANNT);
    return n;
}

// The dataset number of a tag argument: a number, or a name of the definitions.
int32_t iptc_nummer(const ZNSVariable& x) {
    // An integer argument is taken as the dataset number directly, without checking that it names
    // one; only strings go through the name lookup.
    if (x.typ == TYP_INTEGER) return x.als_integer();
    if (x.typ != TYP_STRING) melden(QIM_ARGUMENTTYP);
    return iptc_nummer_zum_namen(x.als_text());
}

// iptc(tag) gives a repeated dataset joined with ","; iptc(tag, n) gives its
// n-th value alone (0: joined as well), so that a keyword holding a comma
// stays one keyword.
void iptc_(Aufruf& a) {
    a.anzahl_pruefen(0, 2);
    // With no argument the call is a truth value: whether the picture holds any dataset at all.
    if (a.anzahl() == 0) return a.wahrheit(host().bild_iptc_anzahl() > 0);
    const int32_t nummer = iptc_nummer(a.arg(1));
    const int32_t wiederholung = a.anzahl() == 2 ? a.integer_arg(2) : 0;
    std::string text;
    if (wiederholung == 0) {
        if (!host().bild_iptc_wert(nummer, text)) melden(IPTC_FEHLT);
        return a.result().set_string(std::move(text));
    }
    std::vector<std::string> werte;
    if (!host().bild_iptc_werte(nummer, werte)) melden(IPTC_FEHLT);
    // Positions are 1-based. With three values, n = 3 reads werte[2], and n = 4 or n = -1 is error
    // 16. n = 0 never reaches this check, because it takes the joined branch above.
    if (wiederholung < 0 || static_cast<size_t>(wiederholung) > werte.size()) melden(IPTC_POSITION);
    a.result().set_string(std::move(werte[static_cast<size_t>(wiederholung - 1)]));
}

// iptccount() counts the picture's datasets; iptccount(tag) how often the
// picture holds that one (0 when not at all).
void iptccount_(Aufruf& a) {
    a.anzahl_pruefen(0, 1);
    if (a.anzahl() == 0) return a.result().set_integer(static_cast<int32_t>(host().bild_iptc_anzahl()));
    const int32_t nummer = iptc_nummer(a.arg(1));
    std::vector<std::string> werte;
    // A dataset the picture lacks counts 0 here, where iptc reports error 18.
    const size_t anzahl = host().bild_iptc_werte(nummer, werte) ? werte.size() : 0;
    a.result().set_integer(static_cast<int32_t>(anzahl));
}

void iptctag_(Aufruf& a) {
    a.anzahl_pruefen(1, 1);
    const ZNSVariable& x = a.arg(1);
    // An integer is a position among the picture's datasets and gives the number of the dataset
    // there. A string is a tag name and gives its number from the definitions.
    if (x.typ == TYP_INTEGER) {
        int64_t nummer = 0;
        if (!host().bild_iptc_nummer(x.als_integer(), nummer)) melden(IPTC_POSITION);
        return a.result().set_integer(static_cast<int32_t>(nummer));
    }
    if (x.typ != TYP_STRING) melden(QIM_ARGUMENTTYP);
    a.result().set_integer(iptc_nummer_zum_namen(x.als_text()));
}

void iptctagname_(Aufruf& a) {
    a.anzahl_pruefen(1, 1);
    const int32_t nummer = a.integer_arg(1);
    std::string name;
    // A number the host knows but for which it returns an empty name is reported as unknown too.
    if (!host().iptc_tagname(nummer, name) || name.empty()) melden(IPTC_NUMMER_UNBEKANNT);
    a.result().set_string(std::move(name));
}

void imagecomment_(Aufruf& a) {
    a.anzahl_pruefen(0, 1);
    if (a.anzahl() == 0) return a.wahrheit(host().bild_kommentar_anzahl() > 0);
    const ZNSVariable& x = a.arg(1);
    std::string text;
    bool gefunden = false;
    // An integer picks a comment by its position and a string picks it by its key. Either way, no
    // match is error 19.
    if (x.typ == TYP_INTEGER) gefunden = host().bild_kommentar_pos_text(x.als_integer(), text);
    else if (x.typ == TYP_STRING) gefunden = host().bild_kommentar_text(x.als_text(), text);
    else melden(QIM_ARGUMENTTYP);
    if (!gefunden) melden(KOMMENTAR_FEHLT);
    a.result().set_string(std::move(text));
}

void imagecommentcount_(Aufruf& a) {
    a.anzahl_pruefen(0, 0);
    a.result().set_integer(static_cast<int32_t>(host().bild_kommentar_anzahl()));
}

void imagecommentkey_(Aufruf& a) {
    a.anzahl_pruefen(1, 1);
    const int32_t position = a.integer_arg(1);
    std::string schluessel;
    // The key of the comment at the given position, with error 19 when there is no comment there.
    if (!host().bild_kommentar_schluessel(position, schluessel)) melden(KOMMENTAR_FEHLT);
    a.result().set_string(std::move(schluessel));
}

}  // namespace

void iptc_kommentar_builtins_registrieren() {
    eingebaut("iptc", iptc_);
    eingebaut("iptccount", iptccount_);
    eingebaut("iptctag", iptctag_);
    eingebaut("iptctagname", iptctagname_);
    eingebaut("imagecomment", imagecomment_);
    eingebaut("imagecommentcount", imagecommentcount_);
    eingebaut("imagecommentkey", imagecommentkey_);
}

}  // namespace galvora::builtins
