// dbread through unixODBC on an SQLite file made by the test, by provider and
// by data-source name, with a test driver list in a temporary folder.
#include <sql.h>
#include <sqlext.h>

#include <dlfcn.h>

#include <cstdlib>
#include <fstream>

#include "script/builtins/builtin_test_support.h"

// The SQLite driver loads and unloads the driver-manager's ini library for
// every connection, and that library keeps a few small allocations. They are
// not ours: keep the library resident so the leak checker can name it, and
// leave its allocations out of the report.
extern "C" const char* __lsan_default_suppressions() { return "leak:libodbcinst.so\nleak:libsqlite3odbc\n"; }

namespace galvora {
namespace {

using testing::BuiltinTest;
using testing::TempOrdner;

constexpr const char* sqlite_treiber = "/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so";

// Runs statements on a writable connection (the test's own, not dbread's).
void ausfuehren_sql(const std::string& datenbank, const std::vector<std::string>& anweisungen) {
    SQLHENV env = nullptr;
    SQLHDBC dbc = nullptr;
    SQLHSTMT st = nullptr;
    ASSERT_TRUE(SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env)));
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    ASSERT_TRUE(SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc)));
    std::string verbindung = "DRIVER={SQLite3};Database=" + datenbank;
    ASSERT_TRUE(SQL_SUCCEEDED(SQLDriverConnect(dbc, nullptr, (SQLCHAR*)verbindung.c_str(), SQL_NTS, nullptr, 0,
                                               nullptr, SQL_DRIVER_NOPROMPT)));
    ASSERT_TRUE(SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &st)));
    for (const auto& a : anweisungen) EXPECT_TRUE(SQL_SUCCEEDED(SQLExecDirect(st, (SQLCHAR*)a.c_str(), SQL_NTS))) << a;
    SQLFreeHandle(SQL_HANDLE_STMT, st);
    SQLDisconnect(dbc);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    SQLFreeHandle(SQL_HANDLE_ENV, env);
}

class DatabaseTest : public BuiltinTest {
protected:
    static void SetUpTestSuite() {
        ordner = new TempOrdner;
        dlopen("libodbcinst.so.2", RTLD_NOW | RTLD_NODELETE);
        ASSERT_TRUE(std::filesystem::exists(sqlite_treiber)) << "the SQLite ODBC driver (libsqliteodbc) is missing";
        datenbank = ordner->datei("bilder.db");
        std::ofstream(ordner->datei("odbcinst.ini")) << "[SQLite3]\nDriver=" << sqlite_treiber << "\nDontDLClose=1\n";
        std::ofstream(ordner->datei("odbc.ini")) << "[galvoratest]\nDriver=SQLite3\nDatabase=" << datenbank << "\n";
        ::setenv("ODBCSYSINI", ordner->pfad().c_str(), 1);
        ::setenv("ODBCINI", ordner->datei("odbc.ini").c_str(), 1);
        ausfuehren_sql(datenbank, {
            "CREATE TABLE bilder (id INTEGER, name VARCHAR(50), breite INTEGER, faktor DOUBLE, "
            "datum TIMESTAMP, notiz VARCHAR(20), daten BLOB, kurz SMALLINT)",
            "INSERT INTO bilder VALUES (1, 'Sonne', 640, 1.5, '2023-05-15 18:30:00', NULL, X'0102', 3)",
            "INSERT INTO bilder VALUES (2, 'Mond', 800, 2.25, '2024-01-02 03:04:05', 'hell', X'03', 4)",
            // Values of every kind under every declared type, as they come
            // in databases made by others: numbers in texts and texts in
            // numbers, dates in many forms and none.
            "CREATE TABLE werte (id INTEGER, i INTEGER, d DOUBLE, ts TIMESTAMP, dt DATE, tm TIME, v VARCHAR(10), "
            "tx TEXT, n NUMERIC, dc DECIMAL(5,2), bo BOOLEAN, bi BIGINT, x, r REAL, sm SMALLINT, dtt DATETIME)",
            "INSERT INTO werte VALUES (1, 5, 1.5, '2023-05-15 18:30:00', '2023-05-15', '18:30:00', 'hi', 'txt', 3, "
            "2.5, 1, 7, 'any', 2.25, -3, '2023-05-15 18:30:00')",
            "INSERT INTO werte VALUES (2, 1.5, '2.5x', '2023-05-15T18:30:00.123', '15.05.2023', '07:08:09', 5, 8, "
            "'abc', 'q', 0, 7, 3.5, 7, 70000, '2023-5-6 7:8:9')",
            "INSERT INTO werte VALUES (3, 'abc', 'abc', 'garbage', 2460000.5, 0.5, 1.25, NULL, NULL, NULL, NULL, "
            "NULL, X'00FF', NULL, NULL, NULL)",
            "INSERT INTO werte VALUES (4, '12abc', '  7 ', '2023-05-15 23:30:00.5+02:00', '2023-13-45', '25:61:00', "
            "X'41', 'ä', 1, 1, 1, 1, 4, 1e308, '0x10', '2023-05-15 18:30:00 extra')",
            "INSERT INTO werte VALUES (5, 3000000000, 'inf', 20230515183000, '2023/05/15', '6:30:00 PM', '', '', "
            "'1,5', 'x', 'y', 2, 4.0, -0.0, ' 42', '2023-02-30 10:00:00')",
            "INSERT INTO werte VALUES (6, ' 0x1A', 'nan', '05/15/2023 01:02:03', '2024-02-29', "
            "'2023-05-15 07:00:00', 'x', 'y', 1, 1, 1, 1, '7', '-inf', 2147483647, '2023-05-15T18:30:00.25-01:30')",
        });
    }
    static void TearDownTestSuite() {
        delete ordner;
        ordner = nullptr;
    }

    static std::string q(const std::string& s) { return "\"" + s + "\""; }
    std::string lese(const std::string& bedingung, const std::string& felder) {
        return "dbread(" + q(datenbank) + ", \"bilder\", " + q(bedingung) + ", " + q(felder) + ", \"SQLite\")";
    }

    static inline TempOrdner* ordner = nullptr;
    static inline std::string datenbank;
};

TEST_F(DatabaseTest, SingleFieldsKeepTheirTypes) {
    pruefen({
        {"{" + lese("id = 1", "name") + "} {" + lese("id = 1", "breite") + "} {type(" + lese("id = 1", "breite") +
             ")} {" + lese("id = 2", "faktor") + "} {" + lese("id = 1", "datum") + "} {" + lese("id = 1", "kurz") + "}",
         "Sonne 640 @integer 2.25 15.05.2023 18:30:00 3"},
        {"{" + lese("id = 1", "notiz") + "} {" + lese("name = 'Mond'", "notiz") + "}", "@empty hell"},
        {"{x = " + lese("id = 1", "name, breite, notiz") + "; x[\"name\"]} {x[\"breite\"]} {x[\"notiz\"]}",
         "Sonne 640 @empty"},
        // The first record only.
        {"{" + lese("1 = 1", "name") + "}", "Sonne"},
        {"{x = " + lese("id = 2", "name, breite") + "; type(x)} {x[\"name\"]}{x[\"breite\"]}", "@array Mond800"},
        {"{dbread(@DSN, \"galvoratest\", \"bilder\", \"id = 2\", \"name\")}", "Mond"},
        {"{dbread(" + q(datenbank) + ", \"bilder\", \"id = 1\", \"name\", \"sqlite\")}", "Sonne"},
    });
}

// A database file is read through the SQLite library, a data source through
// the SQLite ODBC driver: the same query on the same file gives the same
// values, of the same types, under the same names, whichever way it went.
TEST_F(DatabaseTest, AFileReadsAsTheSameDatabaseDoesThroughTheDriver) {
    const std::vector<std::string> felder = {
        "i",        "d",     "ts",        "dt",      "tm",    "v",        "tx",      "n",   "dc",      "bo",
        "bi",       "x",     "r",         "sm",      "dtt",   "count(*)", "i + 1",   "d * 2", "'Text'", "NULL",
        "max(ts)",  "1.0",   "1e20",      "id AS k", "v, id", "t.v AS w, t.i", "upper(v)", "hex(x)",
        "9223372036854775807", "id, i, d, ts, v",
    };
    // The value of x with its type and the error; an array element by element.
    const auto zeigen = [](const std::string& lesen) {
        return "{x = " + lesen + "; type(x)}|{ERRN_LAST}|{if (type(x) == @ARRAY) { i = 1; while (i <= x[]) { k = x[#i]; "
               "format(\"%! %!=%!;\", type(x[k]), k, x[k]); i = i + 1; } } else x}";
    };
    std::vector<std::pair<std::string, std::string>> abfragen;
    for (int id = 1; id <= 6; ++id)
        for (const std::string& feld : felder) abfragen.emplace_back("id = " + std::to_string(id), feld);
    // A comment or a semicolon after the one statement.
    for (const std::string bedingung : {"id = 1 -- Anmerkung", "id = 2 /* x */", "id = 3;"})
        abfragen.emplace_back(bedingung, "v");
    for (const auto& [bedingung, feld] : abfragen) {
        const std::string datei =
            zeigen("dbread(" + q(datenbank) + ", \"werte AS t\", " + q(bedingung) + ", " + q(feld) + ", \"SQLite\")");
        const std::string quelle =
            zeigen("dbread(@DSN, \"galvoratest\", \"werte AS t\", " + q(bedingung) + ", " + q(feld) + ")");
        EXPECT_EQ(lauf(datei).ausgabe, lauf(quelle).ausgabe) << bedingung << ": " << feld;
    }
}

TEST_F(DatabaseTest, MissingRowsUnreadableFieldsAndBadArguments) {
    pruefen({
        {"{" + lese("id = 99", "name") + "}|{ERRN_LAST}", "@error|5", 5},
        {"{" + lese("id = 1", "daten") + "}|{ERRN_LAST}", "@error|6", 6},
        {"{" + lese("id = 1", "name, daten") + "}|{ERRN_LAST}", "@error|6", 6},
        {"{dbread(@DSN, \"x\", \"bilder\", \"id = 1\")}|{ERRN_LAST}", "@error|2", 2},
        {"{dbread(@FILL, \"x\", \"bilder\", \"id = 1\", \"name\")}|{ERRN_LAST}", "@error|4", 4},
        {"{dbread(" + q(datenbank) + ", 1, \"id = 1\", \"name\")}|{ERRN_LAST}", "@error|3", 3},
        {"{dbread(" + q(datenbank) + ", \"bilder\", \"id = 1\", \"name\", 1)}|{ERRN_LAST}", "@error|3", 3},
    });
}

TEST_F(DatabaseTest, ProviderFailuresAreReportedAndTheRunGoesOn) {
    const std::string fehlt = ordner->datei("fehlt.db");
    const std::vector<std::string> vorlagen = {
        "{dbread(" + q(fehlt) + ", \"bilder\", \"id = 1\", \"name\", \"SQLite\")}",
        "{dbread(" + q(ordner->pfad().string()) + ", \"bilder\", \"id = 1\", \"name\", \"SQLite\")}",
        "{dbread(" + q(datenbank) + ", \"gibtsnicht\", \"id = 1\", \"name\", \"SQLite\")}",
        "{" + lese("", "name") + "}",
        "{dbread(@DSN, \"unbekannt\", \"bilder\", \"id = 1\", \"name\")}",
        "{dbread(" + q(datenbank) + ", \"bilder\", \"id = 1\", \"name\", \"Oracle\")}",
        "{" + lese("id = 1; DELETE FROM bilder", "name") + "}",
        "{" + lese("id = 1", "name; DROP TABLE bilder") + "}",
    };
    for (const auto& v : vorlagen) {
        ZNSProbelauf r = lauf(v + "|weiter");
        EXPECT_EQ(r.ausgabe, "@error|weiter") << v;
        EXPECT_NE(r.errn, 0) << v;
        EXPECT_NE(r.errs.find("dbread: ("), std::string::npos) << r.errs;
    }
    // Nothing was created or changed.
    EXPECT_FALSE(std::filesystem::exists(fehlt));
    pruefen({{"{" + lese("1 = 1", "count(*)") + "}", "2"}});
}

}  // namespace
}  // namespace galvora
