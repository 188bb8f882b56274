#include "script/builtins/database_sqlite.h"

#include <sql.h>
#include <sqlext.h>
#include <strings.h>

#include <cctype>
#include <clocale>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <string_view>

#include "foundation/log.h"
#include "foundation/ole_date.h"
#include "foundation/stop_check.h"
#include "foundation/text_codec.h"
#include "platform/local_time.h"
#include "script/builtins/builtin_frame.h"
#include "script/engine.h"

namespace galvora::builtins {

namespace {

// Steps of SQLite's machine between two calls of the progress handler.
constexpr int kSchrittabstand = 10'000;
// The steps a query of a database file may take: looking through a table
// of a million rows for a record takes about three million, a query that
// never ends (a recursion without a bound) reaches this within seconds.
constexpr uint64_t kSchrittbudget = uint64_t{1} << 28;
// What SQLite may hold in memory, all connections together (a query sorting
// without end would otherwise take all there is).
constexpr sqlite3_int64 kSpeichergrenze = sqlite3_int64{256} << 20;
// The longest query text.
constexpr int kAbfragelaenge = 1 << 20;

bool gleich(const char* a, const char* b) { return a != nullptr && ::strcasecmp(a, b) == 0; }

// Lets statements read and nothing else: no ATTACH, no write, no PRAGMA but
// the few the ODBC driver sets and the reading ones, none of the functions
// that load code or touch files (the ODBC driver's own blob_import and
// blob_export among them).
int waechter(void*, int aktion, const char* a, const char* b, const char*, const char*) {
    switch (aktion) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_RECURSIVE:
    case SQLITE_TRANSACTION:
        return SQLITE_OK;
    case SQLITE_FUNCTION:
        for (const char* verboten : {"load_extension", "blob_import", "blob_export", "readfile", "writefile", "edit",
                                     "fts3_tokenizer"})
            if (gleich(b, verboten)) return SQLITE_DENY;
        return SQLITE_OK;
    case SQLITE_PRAGMA:
        for (const char* erlaubt : {"query_only", "empty_result_callbacks", "foreign_keys", "synchronous",
                                    "short_column_names", "full_column_names", "table_info", "table_xinfo",
                                    "index_list", "index_info", "index_xinfo", "foreign_key_list"})
            if (gleich(a, erlaubt)) return SQLITE_OK;
        return SQLITE_DENY;
    default:
        return SQLITE_DENY;
    }
}

int fortschritt(void* daten) {
    Abfragegrenze& g = *static_cast<Abfragegrenze*>(daten);
    g.schritte += kSchrittabstand;
    if (g.budget != 0 && g.schritte > g.budget) {
        g.grund = "too many steps";
    } else if (g.frist != std::chrono::steady_clock::time_point::max() && std::chrono::steady_clock::now() > g.frist) {
        g.grund = "its time was up";
    } else if (stop_requested()) {
        g.grund = "the run is stopping";
    }
    return g.grund != nullptr ? 1 : 0;
}

// An open database with its one statement, closed in reverse order.
struct Datenbank {
    sqlite3* db = nullptr;
    sqlite3_stmt* st = nullptr;
    Abfragegrenze grenze;
    ~Datenbank() {
        sqlite3_finalize(st);
        sqlite3_close_v2(db);
    }
};

[[noreturn]] void fehlschlag(const Datenbank& d, const char* wo) {
    std::string text = d.db != nullptr ? sqlite3_errmsg(d.db) : "out of memory";
    if (d.grenze.grund != nullptr)
        text = "the query was ended after " + std::to_string(d.grenze.schritte) + " steps: " + d.grenze.grund;
    log_line(std::string("dbread: ") + wo + ": " + text);
    throw DbFehler{provider_nummer(d.db != nullptr ? sqlite3_errcode(d.db) : SQLITE_NOMEM)};
}

// The SQL type the SQLite ODBC driver gives a column: by its declared type,
// or for an expression by the kind of the first record's value.
SQLSMALLINT spaltentyp(const char* deklariert, int art) {
    std::string t;
    if (deklariert != nullptr) {
        t = deklariert;
    } else {
        switch (art) {
        case SQLITE_INTEGER: t = "integer"; break;
        case SQLITE_FLOAT: t = "double"; break;
        case SQLITE_BLOB: t = "blob"; break;
        default: t = "varchar"; break;
        }
    }
    for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const auto beginnt = [&t](std::string_view p) { return t.compare(0, p.size(), p) == 0; };
    if (beginnt("inter")) return SQL_VARCHAR;
    if (beginnt("int") || beginnt("mediumint")) return SQL_INTEGER;
    if (beginnt("numeric")) return SQL_DOUBLE;
    if (beginnt("tinyint")) return SQL_TINYINT;
    if (beginnt("smallint")) return SQL_SMALLINT;
    if (beginnt("float") || beginnt("double") || beginnt("real")) return SQL_DOUBLE;
    if (beginnt("timestamp") || beginnt("datetime")) return SQL_TYPE_TIMESTAMP;
    if (beginnt("time")) return SQL_TYPE_TIME;
    if (beginnt("date")) return SQL_TYPE_DATE;
    if (beginnt("text") || beginnt("memo") || beginnt("longvarchar")) return SQL_LONGVARCHAR;
    if (beginnt("bool") || beginnt("bit")) return SQL_BIT;
    if (beginnt("bigint")) return SQL_BIGINT;
    if (beginnt("blob")) return SQL_BINARY;
    if (beginnt("varbinary")) return SQL_VARBINARY;
    if (beginnt("longvarbinary")) return SQL_LONGVARBINARY;
    return SQL_VARCHAR;
}

// The name the driver gives a field: the result column's name without what
// stands before its dot (or, with two dots, before the second).
std::string feldname(const char* name) {
    std::string_view n = name != nullptr ? name : "";
    size_t punkt = n.find('.');
    if (punkt == std::string_view::npos) return std::string(n);
    const size_t zweiter = n.find('.', punkt + 1);
    if (zweiter != std::string_view::npos) punkt = zweiter;
    return std::string(n.substr(punkt + 1));
}

// The text the driver reads a value as: a BLOB as X'hexadecimal'.
std::string werttext(sqlite3_stmt* st, int i) {
    if (sqlite3_column_type(st, i) != SQLITE_BLOB) {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
        return t != nullptr ? std::string(t, static_cast<size_t>(sqlite3_column_bytes(st, i))) : std::string();
    }
    const auto* b = static_cast<const unsigned char*>(sqlite3_column_blob(st, i));
    const size_t n = static_cast<size_t>(sqlite3_column_bytes(st, i));
    static const char ziffern[] = "0123456789ABCDEF";
    std::string text = "X'";
    for (size_t k = 0; k < n; ++k) {
        text += ziffern[b[k] >> 4];
        text += ziffern[b[k] & 0xF];
    }
    return text + "'";
}

bool ziffer(char c) { return c >= '0' && c <= '9'; }

int monatstage(int jahr, int monat) {
    static const int tage[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (monat < 1) return 0;
    const int t = tage[(monat - 1) % 12];
    return t == 28 && jahr % 4 == 0 && (jahr % 100 != 0 || jahr % 400 == 0) ? 29 : t;
}

int feste_ziffern(const char* p, size_t n) {
    int wert = 0;
    for (size_t k = 0; k < n; ++k) wert = wert * 10 + (p[k] - '0');
    return wert;
}

// A date and time as the driver reads one from a text: "YYYYMMDDhhmmss",
// or date ("YYYY-MM-DD", "YYYY/MM/DD", "MM/DD/YYYY") and time ("hh:mm:ss",
// "hh:mm") in either order, with fractions, time zones ("Z", "+hh:mm",
// counted back to UTC) and am/pm; a time alone is on today's date. False
// for a text that is none, or names a day or time that does not exist.
bool zeitpunkt_lesen(const std::string& text, DateParts& z) {
    z = DateParts{0, 0, 0, 0, 0, 0, 0};
    const char* p = text.c_str();
    while (*p != '\0' && !ziffer(*p)) ++p;
    size_t ziffern = 0;
    while (ziffer(p[ziffern])) ++ziffern;
    int teile = 0;  // 1 date, 2 time, 4 fraction, 8 date before time
    bool fehler = false;
    int ampm = -1;
    char sepc = '\0';
    if (ziffern >= 14) {
        z.year = feste_ziffern(p, 4);
        z.month = feste_ziffern(p + 4, 2);
        z.day = feste_ziffern(p + 6, 2);
        z.hour = feste_ziffern(p + 8, 2);
        z.minute = feste_ziffern(p + 10, 2);
        z.second = feste_ziffern(p + 12, 2);
        teile = 7;
    } else {
        char in = '\0';
        int feld = 0;
        bool zu_ende = false;  // the text ended before date, time and fraction were all read
        while ((teile & 7) != 7) {
            char* q = nullptr;
            const long n = std::strtol(p, &q, 10);
            if (q == p && *q == '\0') {
                if (teile < 1) fehler = true;
                zu_ende = true;
                break;
            }
            if (in == '\0') {
                switch (*q) {
                case '-':
                case '/':
                    if ((teile & 1) == 0) in = *q, feld = 0;
                    break;
                case ':':
                    if ((teile & 2) == 0) in = *q, feld = 0;
                    break;
                case ' ':
                case '.':
                    break;
                default:
                    feld = 0;
                    break;
                }
            }
            // After a part: on to the next digit, past an "am" or "pm";
            // `in` is kept when the fraction follows.
            bool weiter = false;
            switch (in) {
            case '-':
            case '/':
                if (sepc == '\0') sepc = in;
                (feld == 0 ? z.year : feld == 1 ? z.month : z.day) = static_cast<int>(n);
                if (++feld >= 3) {
                    feld = 0;
                    teile |= 1;
                    if ((teile & 2) == 0) teile |= 8;
                    in = '\0';
                    weiter = true;
                } else if (*q != '\0') {
                    ++q;
                }
                break;
            case ':':
                (feld == 0 ? z.hour : feld == 1 ? z.minute : z.second) = static_cast<int>(n);
                // Hours and minutes at the end of the text are a time too.
                if (++feld >= 3 || (feld == 2 && *q == '\0')) {
                    feld = 0;
                    teile |= 2;
                    in = '\0';
                    if (*q == '.') {
                        in = '.';
                    } else if (*q == ' ') {
                        char* e = nullptr;
                        if ((teile & 1) == 0) (void)std::strtol(q + 1, &e, 10);
                        // A date after the time is read as a date.
                        if (e == nullptr || *e != '-') in = '.';
                    }
                    weiter = true;
                } else if (*q != '\0') {
                    ++q;
                }
                break;
            case '.':
                // The fraction is read and dropped: dates keep whole seconds.
                teile |= 4;
                feld = 0;
                in = '\0';
                weiter = true;
                break;
            default:
                weiter = true;
                break;
            }
            if (weiter) {
                while (*q != '\0' && !ziffer(*q)) {
                    if ((q[0] == 'a' || q[0] == 'A') && (q[1] == 'm' || q[1] == 'M')) {
                        ampm = 0;
                        ++q;
                    } else if ((q[0] == 'p' || q[0] == 'P') && (q[1] == 'm' || q[1] == 'M')) {
                        ampm = 1;
                        ++q;
                    }
                    ++q;
                }
            }
            p = q;
        }
        // A time zone after a date, a time and a fraction: back to UTC.
        if (!zu_ende && (teile & 8) != 0 && p > text.c_str() && ziffer(*p) && (p[-1] == '+' || p[-1] == '-')) {
            const int vorzeichen = p[-1] == '+' ? -1 : 1;
            char* q = nullptr;
            const long stunden = std::strtol(p, &q, 10);
            if (*q == ':' && ziffer(q[1])) {
                const long minuten = std::strtol(q + 1, nullptr, 10);
                z.minute += static_cast<int>(minuten) * vorzeichen;
                if (z.minute < 0) z.hour -= 1, z.minute += 60;
                else if (z.minute >= 60) z.hour += 1, z.minute -= 60;
                z.hour += static_cast<int>(stunden) * vorzeichen;
                if (z.hour < 0) z.day -= 1, z.hour += 24;
                else if (z.hour >= 24) z.day += 1, z.hour -= 24;
                if (z.day < 1 || z.day >= 28) {
                    const int tage = monatstage(z.year, z.month);
                    const int vormonat = z.month - 1 < 1 ? 12 : z.month - 1;
                    if (z.day < 1) z.month -= 1, z.day = monatstage(z.year, vormonat);
                    else if (z.day > tage) z.month += 1, z.day = 1;
                    if (z.month < 1) z.year -= 1, z.month = 12;
                    else if (z.month > 12) z.year += 1, z.month = 1;
                }
            }
        }
    }
    if ((teile & 1) != 0 && (z.month < 1 || z.month > 12 || z.day < 1 || z.day > monatstage(z.year, z.month)) &&
        sepc == '/') {
        // MM/DD/YYYY
        const int jahr = z.day, monat = z.year, tag = z.month;
        z.year = jahr, z.month = monat, z.day = tag;
    }
    if (!fehler && (teile & 1) == 0) {
        const std::time_t jetzt = std::time(nullptr);
        std::tm heute{};
        local_time(jetzt, heute);
        z.year = heute.tm_year + 1900;
        z.month = heute.tm_mon + 1;
        z.day = heute.tm_mday;
    }
    if (fehler || z.month < 1 || z.month > 12 || z.day < 1 || z.day > monatstage(z.year, z.month) || z.hour < 0 ||
        z.hour > 23 || z.minute < 0 || z.minute > 59 || z.second < 0 || z.second > 59)
        return false;
    if ((teile & 7) > 1) {
        if (ampm > 0 && z.hour < 12) z.hour += 12;
        else if (ampm == 0 && z.hour == 12) z.hour = 0;
    }
    return (teile & 7) >= 1;
}

// Sets v to the value of column i as the driver gives it for its type;
// false for a type that cannot be returned.
bool feld_lesen(sqlite3_stmt* st, int i, SQLSMALLINT typ, ZNSVariable& v, ZNS& e) {
    const bool null = sqlite3_column_type(st, i) == SQLITE_NULL;
    switch (typ) {
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_TINYINT: {
        if (null) break;
        const std::string t = werttext(st, i);
        char* ende = nullptr;
        const long long z = std::strtoll(t.c_str(), &ende, 0);
        if (ende == t.c_str()) break;  // no number: as NULL
        if (z < INT32_MIN || z > INT32_MAX) throw DbFehler{DB_UEBERLAUF};
        v.set_integer(static_cast<int32_t>(z));
        return true;
    }
    case SQL_DOUBLE: {
        if (null) break;
        static const locale_t c_locale = newlocale(LC_NUMERIC_MASK, "C", nullptr);
        const std::string t = werttext(st, i);
        char* ende = nullptr;
        const double d = strtod_l(t.c_str(), &ende, c_locale);
        if (ende == t.c_str()) break;
        v.set_double(d);
        return true;
    }
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIME:
    case SQL_TYPE_TIMESTAMP: {
        DateParts p;
        if (null || !zeitpunkt_lesen(werttext(st, i), p)) break;
        if (typ == SQL_TYPE_TIME) p.year = 1899, p.month = 12, p.day = 30;
        v.set_datum(ole_from_parts(p));
        return true;
    }
    case SQL_VARCHAR:
    case SQL_LONGVARCHAR: {
        if (null) break;
        std::string t = werttext(st, i);
        if (t.size() > DB_TEXT_GRENZE) throw DbFehler{DB_UEBERLAUF};
        v.set_string(decode_text(t));
        return true;
    }
    default: return false;
    }
    e.sym_empty->copy(v);  // a null value, whatever the type
    return true;
}

void speicher_begrenzen() {
    static std::once_flag einmal;
    std::call_once(einmal, [] { sqlite3_hard_heap_limit64(kSpeichergrenze); });
}

}  // namespace

bool sqlite_bewachen(sqlite3* db, Abfragegrenze& grenze) {
    speicher_begrenzen();
    sqlite3_limit(db, SQLITE_LIMIT_ATTACHED, 0);
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, static_cast<int>(DB_TEXT_GRENZE));
    sqlite3_limit(db, SQLITE_LIMIT_SQL_LENGTH, kAbfragelaenge);
    sqlite3_limit(db, SQLITE_LIMIT_WORKER_THREADS, 0);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_progress_handler(db, kSchrittabstand, fortschritt, &grenze);
    return sqlite3_set_authorizer(db, waechter, nullptr) == SQLITE_OK;
}

std::vector<ZNSWertRef> sqlite_erster_datensatz(const std::string& datei, const std::string& sql) {
    ZNS& e = *zns();
    Datenbank d;
    d.grenze.budget = kSchrittbudget;
    // Read-only and as it is: no journal beside it is looked for, no lock
    // taken, nothing created.
    const std::string uri = "file:" + datei + "?immutable=1";
    if (sqlite3_open_v2(uri.c_str(), &d.db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK)
        fehlschlag(d, "connect");
    // Sorting and temporary tables stay in memory (bounded above), never in
    // files of their own.
    sqlite3_exec(d.db, "PRAGMA temp_store = MEMORY", nullptr, nullptr, nullptr);
    if (!sqlite_bewachen(d.db, d.grenze)) {
        log_line("dbread: the SQLite connection could not be guarded");
        throw DbFehler{DB_ALLGEMEIN};
    }
    const char* rest = nullptr;
    if (sqlite3_prepare_v2(d.db, sql.c_str(), static_cast<int>(sql.size()), &d.st, &rest) != SQLITE_OK)
        fehlschlag(d, "query");
    if (d.st == nullptr) throw DbFehler{DB_ALLGEMEIN};
    // One statement only: what follows it may be blanks and comments.
    sqlite3_stmt* weitere = nullptr;
    const int weiter = sqlite3_prepare_v2(d.db, rest, -1, &weitere, nullptr);
    sqlite3_finalize(weitere);
    if (weiter != SQLITE_OK || weitere != nullptr) {
        log_line("dbread: only one statement is run: " + sql);
        throw DbFehler{DB_ALLGEMEIN};
    }
    const int rc = sqlite3_step(d.st);
    if (rc == SQLITE_DONE) melden(DB_KEIN_EINTRAG);
    if (rc != SQLITE_ROW) fehlschlag(d, "query");
    const int spalten = sqlite3_column_count(d.st);
    if (spalten < 1) melden(DB_KEIN_EINTRAG);
    std::vector<ZNSWertRef> werte;
    for (int i = 0; i < spalten; ++i) {
        auto w = neuer_wert();
        w->bezeichner = decode_text(feldname(sqlite3_column_name(d.st, i)));
        const SQLSMALLINT typ = spaltentyp(sqlite3_column_decltype(d.st, i), sqlite3_column_type(d.st, i));
        if (!feld_lesen(d.st, i, typ, *w, e)) melden(DB_FELDTYP);
        werte.push_back(std::move(w));
    }
    return werte;
}

}  // namespace galvora::builtins
