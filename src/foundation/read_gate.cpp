#include "foundation/read_gate.h"

#include <climits>
#include <cstdlib>
#include <mutex>
#include <utility>
#include <vector>

#include "foundation/bounded_read.h"
#include "foundation/output_file.h"
#include "foundation/path_helpers.h"
#include "foundation/program_info.h"

namespace galvora {

namespace fs = std::filesystem;

namespace {

std::mutex& judge_mutex() {
    static std::mutex mutex;
    return mutex;
}

Lesebereich& judge_slot() {
    static Lesebereich judge;
    return judge;
}

std::string resolved(const std::string& path) {
    char buffer[PATH_MAX];
    return ::realpath(path.c_str(), buffer) != nullptr ? std::string(buffer) : std::string();
}

// The judgement of a path the kernel reached.
bool judged_allowed(const std::string& real, Lesezweck zweck) {
    if (real.empty() || real.front() != '/') return false;
    if (versteckter_name(fs::path(real).filename().string())) return false;
    Lesebereich judge;
    {
        const std::lock_guard lock(judge_mutex());
        judge = judge_slot();
    }
    return !judge || judge(real, zweck);
}

}  // namespace

bool offen_unter(const std::string& real, const std::string& folder) {
    if (folder.empty() || real.empty()) return false;
    std::error_code ec;
    const fs::path root = fs::weakly_canonical(fs::path(folder), ec);
    if (ec || root.empty()) return false;
    const fs::path rel = fs::path(real).lexically_relative(root);
    if (rel.empty() || rel == "." || *rel.begin() == "..") return false;
    for (const fs::path& part : rel)
        if (versteckter_name(part.string())) return false;
    return true;
}

std::vector<std::string> dekopools() { return {(program_folder() / "decopool").string(), eigener_dekopool()}; }

std::string eigener_dekopool() { return (fs::path(spezialordner_pfad(26)) / "decopool").string(); }

namespace {

// Copies the open file into a new file at target, in one step.
bool copy_into(FILE* source, const std::string& target, std::error_code& ec) {
    std::rewind(source);
    OutputFile out(target);
    if (!out.is_open()) {
        ec = std::error_code(out.error(), std::generic_category());
        return false;
    }
    std::vector<char> piece(size_t{1} << 16);
    for (size_t n; (n = std::fread(piece.data(), 1, piece.size(), source)) > 0;) {
        if (std::fwrite(piece.data(), 1, n, out.file()) != n) {
            ec = std::make_error_code(std::errc::io_error);
            return false;
        }
    }
    if (std::ferror(source) != 0) {
        ec = std::make_error_code(std::errc::io_error);
        return false;
    }
    if (!out.commit()) {
        ec = std::error_code(out.error() != 0 ? out.error() : EIO, std::generic_category());
        return false;
    }
    return true;
}

}  // namespace

std::string in_den_dekopool_kopieren(const std::string& file, std::error_code& ec) {
    ec.clear();
    FILE* source = open_regular_file(file, ec);
    if (source == nullptr) return {};
    struct Close {
        FILE* f;
        ~Close() { std::fclose(f); }
    } close{source};
    const std::string pool = eigener_dekopool();
    fs::create_directories(pool, ec);
    if (ec) return {};
    std::string name = fs::path(file).filename().string();
    while (versteckter_name(name)) name.erase(0, 1);
    if (name.empty()) name = "bild";
    const fs::path plain(name);
    const std::string stem = plain.stem().string();
    const std::string extension = plain.extension().string();
    constexpr int kMostCopiesOfAName = 1000;
    for (int n = 1; n <= kMostCopiesOfAName; ++n) {
        const std::string target =
            (fs::path(pool) / (n == 1 ? name : stem + "-" + std::to_string(n) + extension)).string();
        std::error_code exists_ec;
        if (fs::symlink_status(target, exists_ec).type() != fs::file_type::not_found) {
            if (same_file_contents(geoeffnet_als(source), target)) return target;
            continue;
        }
        return copy_into(source, target, ec) ? target : std::string();
    }
    ec = std::make_error_code(std::errc::file_exists);
    return {};
}

void set_lesebereich(Lesebereich judge) {
    const std::lock_guard lock(judge_mutex());
    judge_slot() = std::move(judge);
}

Lesebereich lesebereich() {
    const std::lock_guard lock(judge_mutex());
    return judge_slot();
}

FILE* lesetor_oeffnen(const fs::path& path, Lesezweck zweck, std::error_code& ec, std::string* real) {
    FILE* f = open_regular_file(path, ec);
    if (f == nullptr) return nullptr;
    const std::string reached = descriptor_path(fileno(f));
    if (!judged_allowed(reached, zweck)) {
        std::fclose(f);
        ec = std::error_code(kAusserhalbDesLesebereichs, std::generic_category());
        return nullptr;
    }
    if (real != nullptr) *real = reached;
    return f;
}

std::optional<std::string> lesetor_lesen(const fs::path& path, Lesezweck zweck, size_t limit, std::error_code& ec) {
    FILE* f = lesetor_oeffnen(path, zweck, ec);
    if (f == nullptr) return std::nullopt;
    std::optional<std::string> data = read_stream_bounded(f, limit, ec);
    std::fclose(f);
    return data;
}

bool lesetor_erlaubt(const std::string& path, Lesezweck zweck) { return judged_allowed(resolved(path), zweck); }

std::string geoeffnet_als(FILE* file) { return "/proc/self/fd/" + std::to_string(fileno(file)); }

}  // namespace galvora
