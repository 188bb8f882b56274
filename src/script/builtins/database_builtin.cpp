// dbread: the first record of a query. A database file of the SQLite
// provider is read through the SQLite library (database_sqlite.h); the
// Access provider's files and the data sources a user set up are read
// through unixODBC, on a read-only connection with time limits.
#include <sql.h>
#include <sqlext.h>
#include <strings.h>
#include <sys/mman.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/log.h"
#include "foundation/ole_date.h"
#include "foundation/read_gate.h"
#include "foundation/string_helpers.h"
#include "foundation/text_codec.h"
#include "platform/terminal_text.h"
#include "script/builtins/builtin_frame.h"
#include "script/builtins/database_sqlite.h"

namespace galvora::builtins {

namespace {

// A provider that does not exist.
constexpr int32_t DB_PROVIDER_FEHLT = 3706;
// How long a connection to a data source and a query through ODBC may take,
// in seconds.
constexpr SQLULEN DB_ANMELDEZEIT = 15;
constexpr SQLULEN DB_ABFRAGEZEIT = 60;

// A query a profile passes may come from anyone, also one to a data source
// of the user's. When the data source leads to SQLite (the driver runs the
// SQLite library of this process), the connection is guarded as it is
// opened (database_sqlite.h), and its queries end when their time is up or
// on a stop. A connection that could not be guarded is not used.
thread_local Abfragegrenze* profil_grenze = nullptr;  // dbread is opening a connection on this thread
thread_local bool verbindung_bewacht = false;

int bewachen(sqlite3* db, char**, const sqlite3_api_routines*) {
    if (profil_grenze != nullptr) verbindung_bewacht = sqlite_bewachen(db, *profil_grenze);
    return SQLITE_OK;
}

void waechter_anmelden() {
    static std::once_flag einmal;
    std::call_once(einmal, [] { sqlite3_auto_extension(reinterpret_cast<void (*)()>(&bewachen)); });
}

// Marks the connection opened meanwhile on this thread as a profile's.
struct ProfilVerbindung {
    explicit ProfilVerbindung(Abfragegrenze& grenze) {
        waechter_anmelden();
        profil_grenze = &grenze;
        verbindung_bewacht = false;
    }
    ~ProfilVerbindung() { profil_grenze = nullptr; }
};

// What a driver prints on the terminal while dbread uses it (the Access
// driver's diagnostics quote the query, with whatever a profile put into
// it: escape sequences that retitle the terminal, clear it or write the
// clipboard) is caught and passed on escaped, on stderr and into the log.
class Treiberausgabe {
public:
    Treiberausgabe() {
        std::fflush(stdout);
        std::fflush(stderr);
        fang_ = ::memfd_create("galvora-dbread", MFD_CLOEXEC);
        // Without a place to catch it, the output goes nowhere.
        if (fang_ < 0) fang_ = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (fang_ < 0) return;
        for (int i = 0; i < 2; ++i) {
            alt_[i] = ::fcntl(i + 1, F_DUPFD_CLOEXEC, 3);
            ::dup2(fang_, i + 1);
        }
    }
    ~Treiberausgabe() {
        if (fang_ < 0) return;
        std::fflush(stdout);
        std::fflush(stderr);
        for (int i = 0; i < 2; ++i) {
            if (alt_[i] < 0) continue;
            ::dup2(alt_[i], i + 1);
            ::close(alt_[i]);
        }
        std::string text(kGrenze, '\0');
        const ssize_t n = ::pread(fang_, text.data(), text.size(), 0);
        ::close(fang_);
        text.resize(n > 0 ? static_cast<size_t>(n) : 0);
        size_t anfang = 0;
        while (anfang < text.size()) {
            size_t ende = text.find('\n', anfang);
            if (ende == std::string::npos) ende = text.size();
            const std::string zeile = "dbread: " + text.substr(anfang, ende - anfang);
            terminal_schreiben(std::cerr, zeile + "\n");
            log_line(zeile);
            anfang = ende + 1;
        }
    }
    Treiberausgabe(const Treiberausgabe&) = delete;
    Treiberausgabe& operator=(const Treiberausgabe&) = delete;

private:
    static constexpr size_t kGrenze = 16 * 1024;  // more is not passed on
    int fang_ = -1;
    int alt_[2] = {-1, -1};
};

[[noreturn]] void odbc_fehler(SQLSMALLINT art, SQLHANDLE h, const char* wo) {
    SQLCHAR zustand[6] = {0};
    SQLCHAR text[1024] = {0};
    SQLINTEGER native = 0;
    SQLSMALLINT laenge = 0;
    std::string meldung;
    if (h && SQL_SUCCEEDED(SQLGetDiagRec(art, h, 1, zustand, &native, text, sizeof text, &laenge)))
        meldung = std::string(reinterpret_cast<char*>(zustand)) + " " + reinterpret_cast<char*>(text);
    log_line(std::string("dbread: ") + wo + ": " + meldung);
    throw DbFehler{provider_nummer(native)};
}

// Environment, connection and statement, released in reverse order.
class Verbindung {
public:
    ~Verbindung() {
        if (stmt_) {
            SQLFreeStmt(stmt_, SQL_CLOSE);
            SQLFreeHandle(SQL_HANDLE_STMT, stmt_);
        }
        if (dbc_) {
            if (verbunden_) SQLDisconnect(dbc_);
            SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
        }
        if (env_) SQLFreeHandle(SQL_HANDLE_ENV, env_);
    }

    void oeffnen(const std::string& verbindungstext) {
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env_))) throw DbFehler{DB_ALLGEMEIN};
        SQLSetEnvAttr(env_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, env_, &dbc_))) odbc_fehler(SQL_HANDLE_ENV, env_, "connect");
        SQLSetConnectAttr(dbc_, SQL_ATTR_ACCESS_MODE, reinterpret_cast<SQLPOINTER>(SQL_MODE_READ_ONLY), 0);
        SQLSetConnectAttr(dbc_, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(DB_ANMELDEZEIT), 0);
        SQLSetConnectAttr(dbc_, SQL_ATTR_CONNECTION_TIMEOUT, reinterpret_cast<SQLPOINTER>(DB_ANMELDEZEIT), 0);
        std::vector<SQLCHAR> text(verbindungstext.begin(), verbindungstext.end());
        text.push_back(0);
        SQLRETURN rc = SQL_ERROR;
        {
            const ProfilVerbindung profil(grenze_);
            rc = SQLDriverConnect(dbc_, nullptr, text.data(), SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
        }
        if (!SQL_SUCCEEDED(rc)) odbc_fehler(SQL_HANDLE_DBC, dbc_, "connect");
        verbunden_ = true;
        if (ist_sqlite() && !verbindung_bewacht) {
            log_line("dbread: the SQLite connection could not be guarded");
            throw DbFehler{DB_ALLGEMEIN};
        }
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &stmt_))) odbc_fehler(SQL_HANDLE_DBC, dbc_, "statement");
        SQLSetStmtAttr(stmt_, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(DB_ABFRAGEZEIT), 0);
    }

    void abfragen(const std::string& sql) {
        std::vector<SQLCHAR> t(sql.begin(), sql.end());
        t.push_back(0);
        grenze_.frist = std::chrono::steady_clock::now() + std::chrono::seconds(DB_ABFRAGEZEIT);
        SQLRETURN rc = SQLExecDirect(stmt_, t.data(), SQL_NTS);
        if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA) odbc_fehler(SQL_HANDLE_STMT, stmt_, "query");
    }

    SQLHSTMT stmt() const { return stmt_; }

    // True when the connection reached an SQLite database (by file or by a
    // data source).
    bool ist_sqlite() const {
        SQLCHAR name[64] = {0};
        SQLSMALLINT laenge = 0;
        if (!SQL_SUCCEEDED(SQLGetInfo(dbc_, SQL_DBMS_NAME, name, sizeof name, &laenge))) return false;
        return ::strncasecmp(reinterpret_cast<const char*>(name), "SQLite", 6) == 0;
    }

private:
    SQLHENV env_ = nullptr;
    SQLHDBC dbc_ = nullptr;
    SQLHSTMT stmt_ = nullptr;
    bool verbunden_ = false;
    Abfragegrenze grenze_;  // of an SQLite data source
};

// A connection-string value, braced when it holds characters that would end or
// change the attribute.
std::string wert_im_verbindungstext(const std::string& v) {
    if (v.find_first_of(";{}=") == std::string::npos && trim_blanks(v) == v) return v;
    std::string out = "{";
    for (char c : v) {
        out += c;
        if (c == '}') out += '}';
    }
    return out + "}";
}

// True when the query holds a ";" outside quotes that is followed by more text.
bool mehrere_anweisungen(const std::string& sql) {
    char in = 0;
    for (size_t i = 0; i < sql.size(); ++i) {
        char c = sql[i];
        if (in) {
            if (c == in) in = 0;
        } else if (c == '\'' || c == '"' || c == '[' || c == '`') {
            in = c == '[' ? ']' : c;
        } else if (c == ';') {
            if (sql.find_first_not_of(" \t\r\n;", i) != std::string::npos) return true;
        }
    }
    return false;
}

// Reads column i of the current row into v; false when its type cannot be returned.
bool feld_lesen(SQLHSTMT st, SQLUSMALLINT i, SQLSMALLINT typ, ZNSVariable& v, ZNS& e) {
    SQLLEN ind = 0;
    auto pruefen = [st](SQLRETURN rc) {
        if (!SQL_SUCCEEDED(rc)) odbc_fehler(SQL_HANDLE_STMT, st, "field");
    };
    switch (typ) {
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_TINYINT: {
        SQLBIGINT z = 0;
        pruefen(SQLGetData(st, i, SQL_C_SBIGINT, &z, sizeof z, &ind));
        if (ind == SQL_NULL_DATA) break;
        if (z < INT32_MIN || z > INT32_MAX) throw DbFehler{DB_UEBERLAUF};
        v.set_integer(static_cast<int32_t>(z));
        return true;
    }
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE: {
        double d = 0;
        pruefen(SQLGetData(st, i, SQL_C_DOUBLE, &d, sizeof d, &ind));
        if (ind == SQL_NULL_DATA) break;
        v.set_double(d);
        return true;
    }
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIME:
    case SQL_TYPE_TIMESTAMP:
    case SQL_DATE:
    case SQL_TIME:
    case SQL_TIMESTAMP: {
        SQL_TIMESTAMP_STRUCT ts{};
        pruefen(SQLGetData(st, i, SQL_C_TYPE_TIMESTAMP, &ts, sizeof ts, &ind));
        if (ind == SQL_NULL_DATA) break;
        DateParts p{ts.year, ts.month, ts.day, ts.hour, ts.minute, ts.second, 0};
        if (typ == SQL_TYPE_TIME || typ == SQL_TIME) p.year = 1899, p.month = 12, p.day = 30;
        v.set_datum(ole_from_parts(p));
        return true;
    }
    case SQL_CHAR:
    case SQL_VARCHAR:
    case SQL_LONGVARCHAR:
    case SQL_WCHAR:
    case SQL_WVARCHAR:
    case SQL_WLONGVARCHAR: {
        std::string text;
        char puffer[4096];
        while (true) {
            SQLRETURN rc = SQLGetData(st, i, SQL_C_CHAR, puffer, sizeof puffer, &ind);
            if (rc == SQL_NO_DATA) break;
            pruefen(rc);
            if (ind == SQL_NULL_DATA) break;
            size_t n = (ind == SQL_NO_TOTAL || ind >= static_cast<SQLLEN>(sizeof puffer)) ? sizeof puffer - 1
                                                                                          : static_cast<size_t>(ind);
            text.append(puffer, n);
            if (text.size() > DB_TEXT_GRENZE) throw DbFehler{DB_UEBERLAUF};
            if (rc == SQL_SUCCESS) break;
        }
        if (ind == SQL_NULL_DATA) break;
        v.set_string(decode_text(text));
        return true;
    }
    default: return false;
    }
    e.sym_empty->copy(v);  // a null value, whatever the type
    return true;
}

// The first record through ODBC: one value per field.
std::vector<ZNSWertRef> odbc_erster_datensatz(const std::string& verbindungstext, const std::string& sql, ZNS& e) {
    const Treiberausgabe ausgabe;
    Verbindung v;
    v.oeffnen(verbindungstext);
    v.abfragen(sql);
    SQLHSTMT st = v.stmt();
    SQLRETURN rc = SQLFetch(st);
    if (rc == SQL_NO_DATA) melden(DB_KEIN_EINTRAG);
    if (!SQL_SUCCEEDED(rc)) odbc_fehler(SQL_HANDLE_STMT, st, "fetch");
    SQLSMALLINT spalten = 0;
    if (!SQL_SUCCEEDED(SQLNumResultCols(st, &spalten))) odbc_fehler(SQL_HANDLE_STMT, st, "columns");
    if (spalten < 1) melden(DB_KEIN_EINTRAG);

    std::vector<ZNSWertRef> werte;
    for (SQLUSMALLINT i = 1; i <= static_cast<SQLUSMALLINT>(spalten); ++i) {
        SQLCHAR name[512] = {0};
        SQLSMALLINT namelaenge = 0, typ = 0, stellen = 0, nullbar = 0;
        SQLULEN groesse = 0;
        if (!SQL_SUCCEEDED(SQLDescribeCol(st, i, name, sizeof name, &namelaenge, &typ, &groesse, &stellen, &nullbar)))
            odbc_fehler(SQL_HANDLE_STMT, st, "columns");
        auto w = neuer_wert();
        w->bezeichner = decode_text(reinterpret_cast<char*>(name));
        if (!feld_lesen(st, i, typ, *w, e)) melden(DB_FELDTYP);
        werte.push_back(std::move(w));
    }
    return werte;
}

void dbread_(Aufruf& a) {
    ZNS& e = a.engine();
    if (a.anzahl() == 0) melden(QIM_ARGUMENTANZAHL);
    const bool dsn = a.arg(1).typ == TYP_SYMBOL;
    int32_t erstes = 1;
    if (dsn) {
        if (!a.ist_symbol(1, e.sym_dsn)) melden(QIM_ARGUMENT);
        a.anzahl_pruefen(5, 5);
        erstes = 2;
    } else {
        a.anzahl_pruefen(4, 5);
    }
    const std::string& quelle = a.string_arg(erstes);
    const std::string& tabelle = a.string_arg(erstes + 1);
    const std::string& bedingung = a.string_arg(erstes + 2);
    const std::string& felder = a.string_arg(erstes + 3);
    std::string provider;
    if (!dsn && a.anzahl() == 5) provider = a.string_arg(5);

    try {
        const std::string sql = "Select " + felder + " From " + tabelle + " WHERE " + bedingung;
        const auto eine_anweisung = [&sql] {
            if (!mehrere_anweisungen(sql)) return;
            log_line("dbread: only one statement is run: " + sql);
            throw DbFehler{DB_ALLGEMEIN};
        };
        std::vector<ZNSWertRef> werte;
        if (dsn) {
            eine_anweisung();
            werte = odbc_erster_datensatz("DSN=" + wert_im_verbindungstext(quelle), sql, e);
        } else {
            // A database file is opened through the read gate, and the
            // database opens the very file the gate judged (never by its
            // name again). A file that is not there is never created by
            // reading it. Outside the read area a profile learns nothing of
            // what is there: any path there answers as a file that is not
            // there, in the log too.
            std::error_code ec;
            const std::unique_ptr<FILE, int (*)(FILE*)> datei(
                lesetor_oeffnen(std::filesystem::path(quelle), Lesezweck::skript, ec), std::fclose);
            if (datei == nullptr && ec.value() == kAusserhalbDesLesebereichs &&
                lesetor_ort_erlaubt(quelle, Lesezweck::skript)) {
                log_line("dbread: a file that may not be read: " + quelle);
                throw DbFehler{70};
            }
            if (datei == nullptr) {
                log_line("dbread: no database file in the read area: " + quelle);
                throw DbFehler{DB_ALLGEMEIN};
            }
            const std::string name = geoeffnet_als(datei.get());
            if (provider.empty() || utf8_equal_nocase(provider, "Microsoft.Jet.OLEDB.4.0")) {
                eine_anweisung();
                werte = odbc_erster_datensatz("DRIVER={MDBTools};DBQ=" + name, sql, e);
            } else if (utf8_equal_nocase(provider, "SQLite")) {
                eine_anweisung();
                werte = sqlite_erster_datensatz(name, sql);
            } else {
                log_line("dbread: unknown provider " + provider);
                throw DbFehler{DB_PROVIDER_FEHLT};
            }
        }
        if (werte.size() == 1) return werte[0]->copy(a.result());
        auto feld = a.result().set_array();
        for (auto& w : werte) feld->add(w);
    } catch (const DbFehler& f) {
        melden(f.nummer);
    }
}

}  // namespace

void datenbank_builtin_registrieren() { eingebaut("dbread", dbread_); }

}  // namespace galvora::builtins
