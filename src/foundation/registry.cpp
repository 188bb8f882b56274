/*
 * Keeps per-user text values in an INI file that every call reads afresh. Reads go through
 * load_seen, which parses the file and then replays what a hold keeps in memory. Direct writes
 * take WriteLock, then load, change and save the whole store. While a RegistryHold is on, the one
 * static Hold collects sets and section removals, each first checked against the file.
 * RegistryHold::write replays them under the lock onto a fresh load and saves once. A file that
 * cannot be read or parsed gives a status and is never saved over.
 */
#include "foundation/registry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <vector>

#include "foundation/log.h"
#include "foundation/string_helpers.h"
#include "foundation/text_codec.h"
#include "platform/ini_store.h"
#include "platform/user_folders.h"

namespace galvora {

namespace fs = std::filesystem;

namespace {

// kMissing counts as an empty store that a write may create; kBroken stops every write, so the
// file stays as it is.
enum class LoadResult { kLoaded, kMissing, kBroken };

// Tells the log about a broken store, once for each distinct problem.
void report(const std::string& text) {
    // Only the last text is remembered, so alternating problems are each logged again: A, A, B, A
    // logs A, B, A.
    static std::string last_reported;
    if (text == last_reported) return;
    last_reported = text;
    log_line(text);
}

// Reads the store. A missing file is an empty store.
LoadResult load(IniStore& store, int& error_code) {
    error_code = 0;
    const fs::path file = registry_datei();
    std::error_code ec;
    // An error while probing counts as broken, not missing, so a write never starts a new store
    // over a file that could not be checked.
    if (!fs::exists(file, ec)) {
        if (ec) {
            error_code = ec.value();
            return LoadResult::kBroken;
        }
        return LoadResult::kMissing;
    }
    auto bytes = read_file_bytes(file, ec);
    if (!bytes) {
        // EIO is returned when the read failed without a code, so a failure never reports 0.
        error_code = ec ? ec.value() : EIO;
        report("Registry file " + file.string() + " cannot be read: " + ec.message());
        return LoadResult::kBroken;
    }
    if (!store.parse(decode_text(*bytes))) {
        error_code = kRegistryCorrupt;
        report("Registry file " + file.string() + " is not a valid settings file; it is left as it is");
        return LoadResult::kBroken;
    }
    return LoadResult::kLoaded;
}

int save(const IniStore& store) {
    const fs::path file = registry_datei();
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (ec) return ec.value();
    if (!write_file_atomic(file, store.serialize(), ec)) return ec ? ec.value() : EIO;
    return 0;
}

// Holds an exclusive lock beside the store from reading to replacing it, so two
// running copies of the program that write at once do not lose a value.
class WriteLock {
public:
    WriteLock() {
        const fs::path file = registry_datei();
        std::error_code ec;
        fs::create_directories(file.parent_path(), ec);
        // The lock is taken on its own file beside the store, not on registry.ini, which each save
        // replaces. When the open fails, fd_ stays -1 and the caller goes on without the lock.
        fd_ = ::open((file.parent_path() / ".registry.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ >= 0) {
            // A wait cut short by a signal is retried; any other failure ends the loop.
            while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
            }
        }
    }
    ~WriteLock() {
        if (fd_ >= 0) ::close(fd_);  // closing releases the lock
    }
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;

private:
    int fd_ = -1;
};

// The writes a hold keeps back, in their order: a value set, or a section
// removed.
struct HeldWrite {
    bool removes_section = false;
    std::string section;
    std::string name;
    std::string value;
};
struct Hold {
    bool on = false;
    std::vector<HeldWrite> writes;
};
Hold& hold() {
    static Hold h;
    return h;
}

// Replayed in the kept order: a set after a removal of its section recreates the section, and a
// removal after a set discards the value.
void apply_held(IniStore& store, const std::vector<HeldWrite>& writes) {
    for (const HeldWrite& w : writes) {
        if (w.removes_section) {
            store.remove_section(w.section);
        } else {
            store.set(w.section, w.name, w.value);
        }
    }
}

// The store as the program sees it: the file, and over it what a hold keeps.
LoadResult load_seen(IniStore& store, int& error_code) {
    LoadResult result = load(store, error_code);
    // A missing file with held writes counts as loaded, since the writes make a store; without
    // them it stays missing and readers give their defaults.
    if (result == LoadResult::kBroken || hold().writes.empty()) return result;
    apply_held(store, hold().writes);
    return LoadResult::kLoaded;
}

}  // namespace

RegistryHold::RegistryHold() {
    hold().on = true;
    hold().writes.clear();
}

RegistryHold::~RegistryHold() { drop(); }

int RegistryHold::write() {
    if (!hold().on) return 0;
    // Taken out before drop, which clears the list and ends the hold; the hold is over even when
    // the load or save below fails.
    const std::vector<HeldWrite> writes = std::move(hold().writes);
    drop();
    if (writes.empty()) return 0;
    const WriteLock lock;
    IniStore store;
    int error = 0;
    // Loads again under the lock, so values another copy wrote meanwhile survive and only the held
    // changes are laid over them.
    if (load(store, error) == LoadResult::kBroken) return error;
    apply_held(store, writes);
    return save(store);
}

void RegistryHold::drop() {
    hold().on = false;
    hold().writes.clear();
}

bool registry_zurueckgehalten() { return hold().on; }

fs::path registry_datei() { return xdg_config_home() / "galvora" / "registry.ini"; }

std::string registry_lesen(std::string_view section, std::string_view name, std::string_view default_text) {
    IniStore store;
    int error = 0;
    // A missing file and a broken one both give the default.
    if (load_seen(store, error) != LoadResult::kLoaded) return std::string(default_text);
    const auto value = store.get(section, name);
    if (!value) return std::string(default_text);
    return bis_nullzeichen(*value);
}

int registry_schreiben(std::string_view section, std::string_view name, std::string_view value) {
    if (hold().on) {
        // Refused as the file would refuse it: a broken store, a name that
        // cannot be stored.
        IniStore store;
        int error = 0;
        if (load(store, error) == LoadResult::kBroken) return error;
        // The set only tests a throwaway store, which is discarded; the write itself is kept for
        // later.
        if (!store.set(section, name, value)) return EINVAL;
        hold().writes.push_back({false, std::string(section), std::string(name), std::string(value)});
        return 0;
    }
    // The lock spans load and save, so concurrent writers apply one after another; it is released
    // when lock leaves scope.
    const WriteLock lock;
    IniStore store;
    int error = 0;
    if (load(store, error) == LoadResult::kBroken) return error;
    if (!store.set(section, name, value)) return EINVAL;
    return save(store);
}

std::optional<std::vector<std::pair<std::string, std::string>>> registry_alle_lesen(std::string_view section) {
    IniStore store;
    int error = 0;
    if (load_seen(store, error) != LoadResult::kLoaded) return std::nullopt;
    const IniStore::Values* values = store.values(section);
    // A section present without values gives nullopt, like a missing one.
    if (values == nullptr || values->empty()) return std::nullopt;
    std::vector<std::pair<std::string, std::string>> table;
    table.reserve(values->size());
    for (const auto& [value_name, text] : *values) table.emplace_back(bis_nullzeichen(value_name), bis_nullzeichen(text));
    return table;
}

int registry_schluessel_loeschen(std::string_view section) {
    if (hold().on) {
        IniStore store;
        int error = 0;
        // A removal while held only checks that the file loads; a section that does not exist is
        // still queued and later removes nothing.
        if (load(store, error) == LoadResult::kBroken) return error;
        hold().writes.push_back({true, std::string(section), std::string(), std::string()});
        return 0;
    }
    const WriteLock lock;
    IniStore store;
    int error = 0;
    const LoadResult result = load(store, error);
    if (result == LoadResult::kBroken) return error;
    // With nothing to remove it returns 0 without saving, so no file is created.
    if (result == LoadResult::kMissing || !store.remove_section(section)) return 0;
    return save(store);
}

}  // namespace galvora
