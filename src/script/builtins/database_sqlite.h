#pragma once
// The SQLite side of dbread.
//
// A database file of the SQLite provider is read through the SQLite library
// itself: opened read-only as the very file the read gate opened, on a
// guarded connection (only reading statements run: no ATTACH, no write, no
// extension, none of the file functions), with its lengths limited, and
// every query bounded: it ends after a fixed number of steps of SQLite's
// machine, or at once on a stop (stop_check.h). The first record's values
// come out as the SQLite ODBC driver gives them (the type its declared
// column type maps to, texts turned into numbers and dates by its rules),
// so a page shows the same as when the file was read through that driver.
//
// A data source of the user's that leads to SQLite (the driver runs the
// SQLite library of this process) gets the same guard, and a time limit in
// place of the step budget.
#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "script/value.h"

namespace galvora::builtins {

// A failure of a database read: the number the page sees in ERRN_LAST.
struct DbFehler {
    int32_t nummer;
};

// The number a provider failure carries when the driver gives none of its own
// (or one that would read as one of the script's own error codes).
inline constexpr int32_t DB_ALLGEMEIN = -2147467259;
// No record found; a field whose type cannot be returned; a value that does
// not fit its script type.
inline constexpr int32_t DB_KEIN_EINTRAG = 5;
inline constexpr int32_t DB_FELDTYP = 6;
inline constexpr int32_t DB_UEBERLAUF = 6;
// Longest text read from one field.
inline constexpr size_t DB_TEXT_GRENZE = size_t{64} << 20;

// The number a provider's own failure number gives the page: one that would
// read as one of the script's own error codes (or none) gives the general
// number.
inline int32_t provider_nummer(int64_t native) {
    if (native == 0 || (native > 0 && native <= 25)) return DB_ALLGEMEIN;
    return static_cast<int32_t>(native);
}

// What ends a query that would not end by itself.
struct Abfragegrenze {
    uint64_t schritte = 0;  // steps of SQLite's machine so far
    uint64_t budget = 0;    // 0: no budget
    std::chrono::steady_clock::time_point frist = std::chrono::steady_clock::time_point::max();
    const char* grund = nullptr;  // why it was ended, once it was
};

// Guards a connection for a profile's query and hands it the limit: false
// when the guard could not be set. The limit must outlive the connection's
// queries.
bool sqlite_bewachen(sqlite3* db, Abfragegrenze& grenze);

// The first record of `sql` in the SQLite database file `datei` (a name that
// opens the file the read gate opened): one value per field, named as the
// driver names fields. Throws DbFehler for a failure of the database or the
// query, QimFehler with DB_KEIN_EINTRAG when there is no record and with
// DB_FELDTYP for a field whose type cannot be returned.
std::vector<ZNSWertRef> sqlite_erster_datensatz(const std::string& datei, const std::string& sql);

}  // namespace galvora::builtins
