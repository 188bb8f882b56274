#include "foundation/read_gate.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <iterator>
#include <mutex>
#include <optional>
#include <utility>

#include "foundation/beneath_root.h"
#include "foundation/bounded_read.h"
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
bool judged_allowed(const std::string& real, Lesezweck zweck, bool ordner = false) {
    if (real.empty() || real.front() != '/') return false;
    if (versteckter_name(fs::path(real).filename().string())) return false;
    const Lesebereich judge = lesebereich();
    return !judge || judge(real, zweck, ordner);
}

}  // namespace

bool offen_unter(const std::string& real, const std::string& folder) {
    if (folder.empty() || real.empty()) return false;
    std::error_code ec;
    const fs::path root = fs::weakly_canonical(fs::path(folder), ec);
    if (ec) return false;
    return offen_unter_aufgeloest(real, root);
}

bool offen_unter_aufgeloest(const std::string& real, const fs::path& root) {
    if (root.empty() || real.empty()) return false;
    const fs::path rel = fs::path(real).lexically_relative(root);
    if (rel.empty() || rel == "." || *rel.begin() == "..") return false;
    for (const fs::path& part : rel)
        if (versteckter_name(part.string())) return false;
    return true;
}

bool versteckt_unter(const std::string& path, const std::vector<std::string>& roots) {
    auto aufgeloest = [](const std::string& p) {
        std::error_code ec;
        const fs::path absolute = fs::absolute(fs::path(p), ec);
        const fs::path real = fs::weakly_canonical(absolute, ec);
        return ec ? absolute.lexically_normal() : real;
    };
    const fs::path real = aufgeloest(path);
    std::optional<fs::path> below;  // the path below the deepest root that holds it
    size_t deepest = 0;
    for (const std::string& root : roots) {
        if (root.empty()) continue;
        const fs::path r = aufgeloest(root);
        const fs::path rel = real.lexically_relative(r);
        const size_t depth = static_cast<size_t>(std::distance(r.begin(), r.end()));
        if (rel.empty() || *rel.begin() == ".." || (below && depth <= deepest)) continue;
        below = rel;
        deepest = depth;
    }
    if (!below || *below == ".") return false;
    for (const fs::path& part : *below)
        if (versteckter_name(part.string())) return true;
    return false;
}

std::string lesetor_pfad(const std::string& path) {
    const fs::path text(path);
    if (std::none_of(text.begin(), text.end(), [](const fs::path& part) { return part == ".."; })) return path;
    fs::path absolute = text;
    if (text.is_relative()) {
        std::error_code ec;
        absolute = fs::current_path(ec) / text;
        // Without a current folder only the text itself can be worked out.
        if (ec) absolute = text;
    }
    std::string named = absolute.lexically_normal().string();
    if (named.size() > 1 && named.back() == '/') named.pop_back();
    return named;
}

std::vector<std::string> dekopools() { return {(program_folder() / "decopool").string(), eigener_dekopool()}; }

std::string eigener_dekopool() { return (fs::path(spezialordner_pfad(26)) / "decopool").string(); }

void set_lesebereich(Lesebereich judge) {
    const std::lock_guard lock(judge_mutex());
    judge_slot() = std::move(judge);
}

Lesebereich lesebereich() {
    const std::lock_guard lock(judge_mutex());
    return judge_slot();
}

FILE* lesetor_oeffnen(const fs::path& path, Lesezweck zweck, std::error_code& ec, std::string* real) {
    FILE* f = open_regular_file(lesetor_pfad(path.string()), ec);
    // A way out of the read root the path names leads outside the area.
    if (f == nullptr && ec.value() == EXDEV) ec = std::error_code(kAusserhalbDesLesebereichs, std::generic_category());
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

bool lesetor_erlaubt(const std::string& path, Lesezweck zweck) {
    return judged_allowed(resolved(lesetor_pfad(path)), zweck);
}

bool lesetor_ort_erlaubt(const std::string& given, Lesezweck zweck) {
    if (!lesebereich()) return true;
    const std::string path = lesetor_pfad(given);
    // The nearest place on the way that is there; the names below it must
    // not be hidden.
    fs::path place = path.empty() ? fs::path(".") : fs::path(path);
    // The name below the place reached that is not there, when it is a
    // folder on the way rather than the path's own last name.
    std::string missing_folder;
    for (;;) {
        const int fd = open_in_read_root(place.string(), O_PATH | O_CLOEXEC);
        if (fd >= 0) {
            struct stat st {};
            const bool ordner = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
            const std::string reached = descriptor_path(fd);
            ::close(fd);
            if (!judged_allowed(reached, zweck, ordner)) return false;
            // A folder on the way that is not there is told apart from a file
            // that is not there (a script's error 76) only where such a
            // folder would be one of the area's.
            return missing_folder.empty() || judged_allowed((fs::path(reached) / missing_folder).string(), zweck, true);
        }
        // Out of its read root, or a way the kernel refuses (a loop of links):
        // nothing to tell.
        if (errno != ENOENT && errno != ENOTDIR && errno != EACCES) return false;
        if (versteckter_name(place.filename().string())) return false;
        const fs::path up = place.has_relative_path() ? place.parent_path() : place;
        if (up == place) return false;
        missing_folder = place.string() == path ? std::string() : place.filename().string();
        place = up.empty() ? fs::path(".") : up;
    }
}

Lesetordatei::Lesetordatei(const fs::path& path, Lesezweck zweck) { file_ = lesetor_oeffnen(path, zweck, ec_); }

Lesetordatei::~Lesetordatei() {
    if (file_ != nullptr) std::fclose(file_);
}

Lesetordatei::Lesetordatei(Lesetordatei&& other) noexcept
    : file_(std::exchange(other.file_, nullptr)), ec_(other.ec_) {}

Lesetordatei& Lesetordatei::operator=(Lesetordatei&& other) noexcept {
    if (this != &other) {
        if (file_ != nullptr) std::fclose(file_);
        file_ = std::exchange(other.file_, nullptr);
        ec_ = other.ec_;
    }
    return *this;
}

}  // namespace galvora
