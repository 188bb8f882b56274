#include "generation/output_record.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

#include "foundation/file_helpers.h"
#include "foundation/output_file.h"
#include "foundation/read_gate.h"
#include "generation/file_start.h"
#include "generation/output_paths.h"
#include "generation/run_port.h"
#include "generation/run_state.h"
#include "generation/run_texts.h"
#include "generation/trash_steps.h"
#include "image/picture_type.h"
#include "platform/descriptor.h"
#include "platform/trash.h"
#include "platform/user_folders.h"

namespace galvora {

namespace fs = std::filesystem;

namespace {

constexpr int kDeepestClean = 64;  // recorded folders within recorded folders

std::string kanonisch(const std::string& path) {
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : std::string();
}

std::string normal(const std::string& path) { return fs::path(path).lexically_normal().string(); }

// The path without a trailing "/" (but "/" itself), as the output root of
// the files a run writes is kept (output_file.h).
std::string ohne_schluss(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

bool liegt_in(const std::string& canonical, const std::string& root) {
    if (root.empty()) return false;
    if (canonical == root) return true;
    return canonical.size() > root.size() && canonical.compare(0, root.size(), root) == 0 &&
           (root.back() == '/' || canonical[root.size()] == '/');
}

// The kind of file for taking over a file of an earlier gallery: text, or
// the picture type the first bytes show (binary without a type is "other").
int art(const std::string& path) {
    const std::optional<std::string> bytes = dateianfang(path);
    if (!bytes) return -2;
    if (!anfang_ist_binaer(*bytes)) return -1;
    return static_cast<int>(guess_file_type(*bytes));
}

// How many files of the folder `names` leaves out: entries that are neither
// folders nor hidden (the program's own record and temporaries among them),
// so the files a run could take the place of.
template <typename Names>
size_t ungenannte_dateien(const std::string& folder, const Names& names) {
    size_t count = 0;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        const std::string n = entry.path().filename().string();
        std::error_code type_ec;
        if (!versteckter_name(n) && !entry.is_directory(type_ec) && names.count(n) == 0) ++count;
    }
    return count;
}

// True when the folder `path` names (below `dir_fd`, or AT_FDCWD) is the one
// `noted` identifies: its inode, and the moment it was made where the record
// noted one. Where it noted none (an older Galvora's record, a file system
// that does not tell it), the folder must hold a record of its own, as every
// folder the program makes does from its first moment: a folder made anew
// in its place (`rmdir d; mkdir d` gives the same inode on many file
// systems) holds none.
bool ist_der_ordner(const Ordnerkennung& noted, int dir_fd, const std::string& path) {
    const std::optional<Ordnerkennung> now = ordnerkennung_von(dir_fd, path);
    if (!now || now->inode != noted.inode) return false;
    if (noted.geboren_ns) return now->geboren_ns == noted.geboren_ns;
    struct stat st {};
    return ::fstatat(dir_fd, (path + "/" + kOutputRecordName).c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISREG(st.st_mode);
}

bool ist_heimat_oder_darueber(const std::string& canonical) {
    const fs::path home = guarded_home_folder();
    if (home.empty()) return false;
    const std::string h = kanonisch(home.string());
    return !h.empty() && liegt_in(h, canonical);
}

}  // namespace

Ausgabeaufzeichnung::~Ausgabeaufzeichnung() {
    const std::lock_guard lock(mutex_);
    tuer_schliessen();
}

void Ausgabeaufzeichnung::tuer_oeffnen(const std::string& root) {
    if (vorige_tuer_) {
        set_output_root(root);
        return;
    }
    ReplaceGuard before =
        set_replace_guard([this](const std::string& target, const std::string& new_file, GuardStep step,
                                 GuardAct* act) { return tuer(target, new_file, step, act); });
    vorige_tuer_.emplace(std::move(before), set_output_root(root));
}

void Ausgabeaufzeichnung::tuer_schliessen() {
    if (!vorige_tuer_) return;
    set_replace_guard(std::move(vorige_tuer_->first));
    set_output_root(vorige_tuer_->second);
    vorige_tuer_.reset();
}

int Ausgabeaufzeichnung::tuer(const std::string& target, const std::string& new_file, GuardStep step,
                              GuardAct* act) {
    const int refused = schutz_.pruefen(target, new_file, step, [&] { return stand(target) == Stand::eigen; },
                                        act != nullptr ? act->dir_fd : -1);
    return refused != 0 ? refused : zulassen(target, new_file, step, act);
}

void Ausgabeaufzeichnung::beginnen(const std::string& root, const std::vector<std::string>& folders,
                                   const std::vector<std::string>& file_folders, bool gallery_shaped,
                                   bool uebernahme) {
    const std::lock_guard lock(mutex_);
    if (!root.empty()) tuer_oeffnen(root);
    papierkorb_.vergessen();
    ordner_.clear();
    eingerichtet_.clear();
    laufordner_.clear();
    herkunft_.clear();
    diesmal_.clear();
    wort_fuer_.clear();
    aktiv_ = !root.empty();
    galerieform_ = gallery_shaped;
    uebernahme_ = uebernahme;
    wurzel_ = kanonisch(root);
    if (wurzel_.empty()) wurzel_ = normal(root);
    wurzel_pfad_ = ohne_schluss(root);
    gemacht_.clear();
    // The start routine made the root for this run.
    if (job_.ausgabe_gemacht) gemacht_.insert(wurzel_pfad_);
    eingerichtet_.insert(normal(root));
    eingerichtet_.insert(wurzel_);
    for (const std::string& f : folders) {
        eingerichtet_.insert(normal(f));
        if (const std::string c = kanonisch(f); !c.empty()) eingerichtet_.insert(c);
    }
    for (const std::string& f : file_folders)
        if (const std::string c = kanonisch(f); !c.empty()) laufordner_.insert(c);
    if (!uebernahme_) return;
    // The word holds for the folders' files the run keeps as they are too:
    // their records say so at the run's end, so the next run need not ask
    // while they are those files.
    // It covers the files the run asked it for: those of the folders that
    // hold an earlier gallery and whose records do not say that the word was
    // given in a run before (a record that says so may have come from
    // elsewhere, and its folder's files were not counted in the question).
    for (const std::string& folder : laufordner_) {
        Ordner& state = ordner(folder);
        if (!fruehere_galerie(folder, state) || state.vorgaenger == Vorgaenger::zugestimmt) continue;
        // A record of the program's that went bad goes to the trash, and the
        // folder is one without a record from now on. One the trash does not
        // take stays as it is: nothing is recorded over it, and the folder's
        // files are not taken over.
        if (state.fremd) {
            if (!aufzeichnung_in_den_papierkorb(folder)) {
                state.bleibt = true;
                papierkorb_.bleibt();
                continue;
            }
            state = Ordner{};
        }
        wort_festhalten(folder, state);
        wort_fuer_.insert(folder);
    }
    // So does a folder in the place of a record, which no record could
    // replace; the folder's record is read anew (none) when it is asked for.
    for (const std::string& folder : ordner_statt_aufzeichnung()) {
        if (!aufzeichnung_in_den_papierkorb(folder)) {
            papierkorb_.bleibt();
            continue;
        }
        ordner_.erase(folder);
        wort_fuer_.insert(folder);
    }
}

void Ausgabeaufzeichnung::beenden() {
    const std::lock_guard lock(mutex_);
    // The names came in the order their files were finished, which the
    // worker threads decide: sorted, the record names the same files for the
    // same gallery however it was made.
    // A name whose file never took its place (a stopped run) or has gone
    // since leaves the record with it; a file keeps the one identity it has
    // now where that is the program's, and the last the program gave it
    // where it is not.
    for (auto& [folder, state] : ordner_) {
        // A record that is there also takes what its files were made with.
        if (!state.ergaenzt && !(state.hergestellt_ergaenzt && state.hatte_aufzeichnung)) continue;
        // The folder the record knows, reached as it is now: one whose path
        // leads elsewhere through a link on its way is not written into.
        const int dir_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (dir_fd < 0) continue;
        if (descriptor_path(dir_fd) != folder) {
            ::close(dir_fd);
            continue;
        }
        for (auto it = state.namen.begin(); it != state.namen.end();) {
            struct stat st {};
            if (::fstatat(dir_fd, it->first.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
                if (errno == ENOENT) {
                    state.fremde_bytes.erase(it->first);
                    it = state.namen.erase(it);
                    continue;
                }
                st.st_mode = 0;
            }
            const std::optional<Dateikennung> now =
                S_ISREG(st.st_mode) ? std::optional<Dateikennung>(kennung(st)) : std::nullopt;
            std::vector<Dateikennung>& proofs = it->second;
            const Stand stand = stand_von(state, it->first, now);
            const bool ours = stand == Stand::eigen;
            // A file of bytes not the program's making is noted while it is
            // the one the program put there.
            if (stand != Stand::fremde_bytes) state.fremde_bytes.erase(it->first);
            // A file that changed since keeps the last identity the program
            // gave it, which proves nothing of it now but tells its name from
            // one an older Galvora wrote without any.
            if (ours) {
                proofs.assign(1, *now);
            } else if (proofs.size() > 1) {
                proofs.erase(proofs.begin(), proofs.end() - 1);
            }
            ++it;
        }
        for (auto it = state.unterordner.begin(); it != state.unterordner.end();)
            it = ist_der_ordner(it->second, dir_fd, it->first) ? std::next(it) : state.unterordner.erase(it);
        for (auto it = state.uebernommen.begin(); it != state.uebernommen.end();) {
            struct stat st {};
            const bool there = state.namen.count(it->first) == 0 &&
                               ::fstatat(dir_fd, it->first.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                               S_ISREG(st.st_mode) && kennung(st) == it->second;
            it = there ? std::next(it) : state.uebernommen.erase(it);
        }
        aufzeichnung_schreiben(dir_fd, aufzeichnungstext(state));
        ::close(dir_fd);
    }
    aktiv_ = false;
    ordner_.clear();
    eingerichtet_.clear();
    herkunft_.clear();
    diesmal_.clear();
    schutz_.vergessen();
    tuer_schliessen();
}

bool Ausgabeaufzeichnung::aktiv() const {
    const std::lock_guard lock(mutex_);
    return aktiv_;
}

void Ausgabeaufzeichnung::ordner_einrichten(const std::string& folder) {
    const std::lock_guard lock(mutex_);
    if (!aktiv_) return;
    eingerichtet_.insert(normal(folder));
    const std::vector<std::string> steps = weg(folder);
    const std::string c = kanonisch(folder);
    if (c.empty()) {
        // Made later, and set up again then: the folders on its way that are
        // not there yet are the run's to make.
        for (const std::string& step : steps) {
            struct stat st {};
            if (::lstat(step.c_str(), &st) != 0 && errno == ENOENT) gemacht_.insert(step);
        }
        return;
    }
    eingerichtet_.insert(c);
    for (const std::string& step : steps) {
        if (gemacht_.count(step) != 0) {
            if (aufzeichnung_beginnen(step)) gemacht_.erase(step);
            continue;
        }
        // A folder the run sets up, or one on its way, that was there before
        // (an older Galvora made it and named none): the run's own from now
        // on, named in the record above as one the program made, so that a
        // later clean-up takes it once the run no longer sets it up. Never a
        // folder that holds originals or the home.
        const std::string canonical = aufgeloest(step);
        if (step == wurzel_pfad_ || canonical.empty() || canonical == wurzel_ || !liegt_in(canonical, wurzel_))
            continue;
        Ordner& state = ordner(canonical);
        if (!state.nennbar)
            state.nennbar = !ist_heimat_oder_darueber(canonical) && !haelt_originale(canonical, job_);
        const std::optional<Ordnerkennung> made = ordnerkennung_von(AT_FDCWD, canonical);
        if (!*state.nennbar || !made) continue;
        // Named so, it takes the folders below it into a record of its own.
        if (oben_nennen(step, *made)) state.bewiesen = true;
    }
}

std::vector<std::string> Ausgabeaufzeichnung::weg(const std::string& folder) const {
    const std::string path = ohne_schluss(folder);
    const std::string prefix = wurzel_pfad_ == "/" ? "/" : wurzel_pfad_ + "/";
    if (path != wurzel_pfad_ && !path.starts_with(prefix)) return {};
    std::vector<std::string> steps{wurzel_pfad_};
    if (path == wurzel_pfad_) return steps;
    std::string step = wurzel_pfad_;
    for (const fs::path& part : fs::path(path.substr(prefix.size()))) {
        if (part.empty() || part == ".") continue;
        if (part == "..") return {};
        step += (step == "/" ? "" : "/") + part.string();
        steps.push_back(step);
    }
    return steps;
}

bool Ausgabeaufzeichnung::aufzeichnung_beginnen(const std::string& folder) {
    const std::string canonical = aufgeloest(folder);
    if (canonical.empty()) return false;  // not made yet
    if (!liegt_in(canonical, wurzel_)) return true;
    const std::optional<Ordnerkennung> made = ordnerkennung_von(AT_FDCWD, canonical);
    if (!made) return false;
    // The record of the folder above names it as one the program made (the
    // root's lies outside the gallery).
    if (const std::string path = ohne_schluss(folder); path != wurzel_pfad_) oben_nennen(path, *made);
    Ordner& state = ordner(canonical);
    state.bewiesen = true;
    // A record there already (a picture made ahead on a worker wrote the
    // first name), or one that is not the program's, which stays until the
    // run records a name there.
    if (state.hatte_aufzeichnung || state.fremd || state.ergaenzt) return true;
    // Opened as the kernel reaches it beneath the root: never through a link.
    const int dir_fd = open_folder_for_writing(folder);
    if (dir_fd < 0) return true;
    if (aufzeichnung_anlegen(dir_fd, aufzeichnungstext(state))) state.nur_kopf = true;
    ::close(dir_fd);
    return true;
}

bool Ausgabeaufzeichnung::oben_nennen(const std::string& path, const Ordnerkennung& made) {
    // A folder with a record, or one the run sets up, but none of the user's
    // own that the gallery's folders lie in (the base folder as the root, a
    // folder on the way) gets a record for that alone.
    const std::string above = folder_of(path);
    const std::string above_canonical = aufgeloest(above);
    if (above_canonical.empty() || !liegt_in(above_canonical, wurzel_)) return false;
    Ordner& oben = ordner(above_canonical);
    if (!oben.hatte_aufzeichnung && !oben.bewiesen && !oben.ergaenzt) {
        if (!oben.eintragbar)
            oben.eintragbar = eingerichtet(above_canonical) && !ist_heimat_oder_darueber(above_canonical) &&
                              !haelt_originale(above_canonical, job_);
        if (!*oben.eintragbar) return false;
    }
    const std::string name = name_of(path);
    // Named already with all the file system tells of it; one named by its
    // inode alone (an older Galvora's record) is named anew with the moment
    // it was made.
    if (const auto found = oben.unterordner.find(name); found != oben.unterordner.end() && found->second == made)
        return true;
    return eintragen(above, above_canonical, oben, ordnerzeilen(made, name),
                     [&](Ordner& s) { s.unterordner[name] = made; });
}

Ausgabeaufzeichnung::Ordner& Ausgabeaufzeichnung::ordner(const std::string& canonical) {
    auto found = ordner_.find(canonical);
    if (found != ordner_.end()) return found->second;
    Ordner& state = ordner_[canonical];
    lesen_und_pruefen(canonical, state, &port_);
    return state;
}

void Ausgabeaufzeichnung::lesen_und_pruefen(const std::string& canonical, Ordner& state, RunPort* melden,
                                            bool mit_namen) const {
    lesen(canonical, state, melden, mit_namen);
    state.verdorben = state.fremd && verdorben(canonical);
}

bool Ausgabeaufzeichnung::verdorben(const std::string& canonical) const {
    if (canonical != wurzel_ && liegt_in(canonical, wurzel_)) {
        Ordner oben;
        lesen(folder_of(canonical), oben, nullptr);
        if (belegt(canonical, Ordner{}, oben)) return true;
    }
    // The record's own proofs, read past its bad line: one that identifies
    // a file there shows the program wrote the record.
    return aufzeichnung_beweist_datei(canonical);
}

void Ausgabeaufzeichnung::lesen(const std::string& canonical, Ordner& state, RunPort* melden, bool mit_namen) {
    Aufzeichnungsinhalt& inhalt = state;
    const char* why = nullptr;
    switch (aufzeichnung_lesen(canonical, inhalt, mit_namen)) {
        case Lesebefund::link: why = "InfRecordLink"; break;
        case Lesebefund::keine_datei: why = "InfRecordNoFile"; break;
        case Lesebefund::fremde_zeile: why = "InfRecordForeign"; break;
        default: break;
    }
    if (why != nullptr && melden != nullptr)
        melden->log_line(lauftext(why, {canonical + "/" + kOutputRecordName}));
}

std::string Ausgabeaufzeichnung::aufgeloest(const std::string& folder) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) return std::string();
    if (const auto found = aufloesungen_.find(folder);
        found != aufloesungen_.end() && found->second.device == st.st_dev && found->second.inode == st.st_ino)
        return found->second.canonical;
    std::string canonical = kanonisch(folder);
    if (canonical.empty()) {
        aufloesungen_.erase(folder);
    } else {
        aufloesungen_[folder] = Aufloesung{canonical, st.st_dev, st.st_ino};
    }
    return canonical;
}

bool Ausgabeaufzeichnung::belegt(const std::string& canonical, const Ordner& state, const Ordner& oben) {
    for (const auto& [name, proofs] : state.namen)
        if (!proofs.empty() && stand_von(state, name, kennung_von(canonical + "/" + name)) == Stand::eigen)
            return true;
    const auto made = oben.unterordner.find(name_of(canonical));
    return made != oben.unterordner.end() && ist_der_ordner(made->second, AT_FDCWD, canonical);
}

bool Ausgabeaufzeichnung::ordner_belegt(const std::string& canonical, Ordner& state) {
    if (state.bewiesen) return true;
    const std::string above = folder_of(canonical);
    Ordner outside;
    const Ordner& oben = canonical != wurzel_ && liegt_in(above, wurzel_) ? ordner(above) : outside;
    state.bewiesen = belegt(canonical, state, oben);
    return state.bewiesen;
}

bool Ausgabeaufzeichnung::ohne_beleg(const std::string& file) {
    const std::lock_guard lock(mutex_);
    if (!aktiv_) return false;
    const std::string canonical = aufgeloest(folder_of(file));
    if (canonical.empty() || !eingerichtet(canonical)) return false;
    const Ordner& state = ordner(canonical);
    const std::string name = name_of(file);
    const auto found = state.namen.find(name);
    return found != state.namen.end() && found->second.empty() && kennung_von(canonical + "/" + name).has_value();
}

Ausgabeaufzeichnung::Stand Ausgabeaufzeichnung::stand(const std::string& file) {
    const std::lock_guard lock(mutex_);
    const std::string canonical = aktiv_ ? aufgeloest(folder_of(file)) : kanonisch(folder_of(file));
    if (canonical.empty()) return Stand::ungenannt;
    const std::string name = name_of(file);
    if (!aktiv_) {
        Ordner state;
        lesen(canonical, state, nullptr);
        return stand_von(state, name, kennung_von(canonical + "/" + name));
    }
    return stand_von(ordner(canonical), name, kennung_von(canonical + "/" + name));
}

bool Ausgabeaufzeichnung::verzeichnet(const std::string& folder, const std::string& name) {
    return stand(folder + "/" + name) == Stand::eigen;
}

bool Ausgabeaufzeichnung::auf_platte_verzeichnet(const std::string& folder, const std::string& name) {
    const std::string canonical = kanonisch(folder);
    if (canonical.empty()) return false;
    Ordner state;
    lesen(canonical, state, nullptr);
    return stand_von(state, name, kennung_von(canonical + "/" + name)) == Stand::eigen;
}

std::set<std::string> Ausgabeaufzeichnung::auf_platte_namen(const std::string& folder) {
    const std::string canonical = kanonisch(folder);
    if (canonical.empty()) return {};
    Ordner state;
    lesen(canonical, state, nullptr);
    std::set<std::string> names;
    for (const auto& entry : state.namen) names.insert(entry.first);
    return names;
}

bool Ausgabeaufzeichnung::auf_platte_aufgezeichnet(const std::string& folder) {
    const std::string canonical = kanonisch(folder);
    if (canonical.empty()) return false;
    Ordner state;
    lesen(canonical, state, nullptr);
    Ordner oben;
    lesen(folder_of(canonical), oben, nullptr);
    return belegt(canonical, state, oben);
}

bool Ausgabeaufzeichnung::anders_hergestellt(const std::string& folder, const std::string& art,
                                             const std::string& merkmal, bool frueher_anders) {
    const std::lock_guard lock(mutex_);
    if (!aktiv_) return false;
    const std::string canonical = aufgeloest(folder);
    if (canonical.empty()) return false;  // no folder, so nothing made there yet
    Ordner& state = ordner(canonical);
    auto found = state.hergestellt.find(art);
    if (found == state.hergestellt.end() && frueher_anders && state.hatte_aufzeichnung) {
        // Its files stay made otherwise until the run confirms, as the
        // record says without the line.
        found = state.hergestellt.emplace(art, kGemischt).first;
    } else if (found == state.hergestellt.end()) {
        state.hergestellt[art] = merkmal;
        state.hergestellt_ergaenzt = true;
        return false;
    }
    if (found->second == merkmal) return false;
    state.neu_hergestellt[art] = merkmal;
    if (found->second != kGemischt) {
        // Said before the first file is made anew.
        found->second = kGemischt;
        const int dir_fd = open_folder_for_writing(folder);
        if (dir_fd >= 0) {
            aufzeichnung_schreiben(dir_fd, aufzeichnungstext(state));
            ::close(dir_fd);
        }
    }
    return true;
}

void Ausgabeaufzeichnung::herstellung_bestaetigen() {
    const std::lock_guard lock(mutex_);
    for (auto& [folder, state] : ordner_) {
        for (const auto& [art, merkmal] : state.neu_hergestellt) state.hergestellt[art] = merkmal;
        state.hergestellt_ergaenzt = state.hergestellt_ergaenzt || !state.neu_hergestellt.empty();
        state.neu_hergestellt.clear();
    }
}

bool Ausgabeaufzeichnung::eingerichtet(const std::string& canonical) const {
    return eingerichtet_.count(canonical) != 0;
}

bool Ausgabeaufzeichnung::darf_anlegen(const std::string& folder, const std::string& canonical) {
    if (eingerichtet_.count(normal(folder)) != 0 || eingerichtet(canonical)) return true;
    // A folder an earlier run made or wrote into (and so set up), as its
    // record proves.
    return ordner_belegt(canonical, ordner(canonical));
}

bool Ausgabeaufzeichnung::fruehere_galerie(const std::string& canonical, const Ordner& state) const {
    // A folder of the program's whose record went bad holds an earlier
    // gallery without a record, whatever the root looks like.
    if (!state.verdorben && state.vorgaenger == Vorgaenger::keine && (state.hatte_aufzeichnung || !galerieform_))
        return false;
    return !ist_heimat_oder_darueber(wurzel_) && !ist_heimat_oder_darueber(canonical) && !haelt_originale(canonical, job_);
}

bool Ausgabeaufzeichnung::ordner_uebernehmbar(const std::string& canonical, const Ordner& state) const {
    return ((uebernahme_ && wort_fuer_.count(canonical) != 0) || state.vorgaenger == Vorgaenger::zugestimmt) &&
           fruehere_galerie(canonical, state);
}

void Ausgabeaufzeichnung::wort_festhalten(const std::string& canonical, Ordner& state) const {
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(canonical, ec)) {
        const std::string name = entry.path().filename().string();
        if (versteckter_name(name) || state.namen.count(name) != 0) continue;
        if (const std::optional<Dateikennung> now = kennung_von(entry.path().string())) state.uebernommen[name] = *now;
    }
    if (state.uebernommen.empty()) return;
    state.vorgaenger = Vorgaenger::zugestimmt;
    state.ergaenzt = true;
}

std::vector<std::string> Ausgabeaufzeichnung::ordner_statt_aufzeichnung() const {
    // One look at each folder's record; a folder's path is resolved only
    // where a folder stands there.
    std::set<std::string> found;
    for (const std::string& folder : eingerichtet_) {
        struct stat st {};
        if (::lstat((folder + "/" + kOutputRecordName).c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) continue;
        if (const std::string canonical = kanonisch(folder); !canonical.empty() && liegt_in(canonical, wurzel_))
            found.insert(canonical);
    }
    return {found.begin(), found.end()};
}

size_t Ausgabeaufzeichnung::uebernehmbare_dateien() const {
    const std::lock_guard lock(mutex_);
    size_t count = ordner_statt_aufzeichnung().size();
    // A record is read whole for its names only where the run would take
    // over files: the question comes before every run.
    for (const std::string& folder : laufordner_) {
        Ordner state;
        lesen_und_pruefen(folder, state, nullptr, false);
        if (state.vorgaenger == Vorgaenger::zugestimmt || !fruehere_galerie(folder, state)) continue;
        Ordner named;
        lesen(folder, named, nullptr);
        count += ungenannte_dateien(folder, named.namen);
    }
    return count;
}

Ausgabeaufzeichnung::Uebernahmeweg Ausgabeaufzeichnung::uebernahmeweg(const std::string& canonical,
                                                                      const Ordner& state, const std::string& name,
                                                                      const Dateikennung& now,
                                                                      const std::string& target,
                                                                      const std::string& new_file) const {
    if (!fruehere_galerie(canonical, state)) return Uebernahmeweg::keiner;
    Uebernahmeweg weg = Uebernahmeweg::keiner;
    if (uebernahme_ && wort_fuer_.count(canonical) != 0) {
        weg = Uebernahmeweg::am_ort;
    } else if (state.vorgaenger == Vorgaenger::zugestimmt) {
        // The word was given in an earlier run, which it covered: a file it
        // was given for (while it is that file), or, where the record does not
        // say for which, any in a folder the run sets up, is taken over
        // without asking again, but through the trash, since it holds bytes
        // the program did not make.
        const auto given = state.uebernommen.find(name);
        if ((given != state.uebernommen.end() && given->second == now) || eingerichtet(canonical))
            weg = Uebernahmeweg::papierkorb;
    }
    if (weg == Uebernahmeweg::keiner || new_file.empty()) return weg;
    const int old_kind = art(target);
    return old_kind != -2 && old_kind == art(new_file) ? weg : Uebernahmeweg::keiner;
}

template <typename Change>
bool Ausgabeaufzeichnung::eintragen(const std::string& folder, const std::string& canonical, Ordner& state,
                                    const std::string& lines, Change change) {
    // A bad record that was to go to the trash and did not.
    if (state.bleibt) {
        errno = EPERM;
        return false;
    }
    const int dir_fd = open_folder_for_writing(folder);
    if (dir_fd < 0) return false;
    // A foreign record, one with a second name elsewhere (appending would
    // write into that file too) and one begun now are written whole, as the
    // program's own.
    Anfuegen how = state.fremd || state.nur_kopf ? Anfuegen::neu : aufzeichnung_anfuegen(dir_fd, lines);
    if (how == Anfuegen::neu) {
        Ordner next = state;
        if (!next.hatte_aufzeichnung && !next.nur_kopf && ordner_uebernehmbar(canonical, next) &&
            ungenannte_dateien(canonical, next.namen) > 0)
            wort_festhalten(canonical, next);
        change(next);
        if (aufzeichnung_schreiben(dir_fd, aufzeichnungstext(next))) {
            how = Anfuegen::angefuegt;
            next.fremd = false;
            next.nur_kopf = false;
            state = std::move(next);
        } else {
            how = Anfuegen::fehler;
        }
    } else if (how == Anfuegen::angefuegt) {
        change(state);
    }
    const int err = errno;
    ::close(dir_fd);
    if (how != Anfuegen::angefuegt) {
        errno = err;
        return false;
    }
    state.ergaenzt = true;
    return true;
}

Ausgabeaufzeichnung::Stand Ausgabeaufzeichnung::stand_von(const Ordner& state, const std::string& name,
                                                         const std::optional<Dateikennung>& now) {
    const auto named = state.namen.find(name);
    if (named == state.namen.end()) return Stand::ungenannt;
    if (!now) return Stand::unbelegt;
    if (belegt_durch(named->second, now)) return Stand::eigen;
    const auto placed = state.fremde_bytes.find(name);
    return placed != state.fremde_bytes.end() && placed->second == *now ? Stand::fremde_bytes : Stand::unbelegt;
}

int Ausgabeaufzeichnung::zuerkennen(const std::string& folder, const std::string& canonical, Ordner& state,
                                    const std::string& name, const std::optional<Dateikennung>& proof, Vorher vorher,
                                    Herkunft herkunft) {
    if (!proof) return errno != 0 ? errno : EIO;
    // A copy of a file without proof holds bytes the program did not make,
    // and so does what is appended to such a copy: this run may replace it
    // and append to it in place (what was there lies whole in the trash), and
    // no record proves it. Noted for this run alone: the next finds it
    // without proof and sends it whole to the trash before anything takes
    // its place, since its original may be gone from the trash by then.
    if (herkunft == Herkunft::kopie || (herkunft == Herkunft::angehaengt && vorher == Vorher::fremde_bytes)) {
        state.fremde_bytes[name] = *proof;
        return 0;
    }
    // Any other file is the program's own: its bytes are the program's (a
    // script's text among them, which takes the place of what was there), and
    // what was there was the program's, held the very bytes, lies whole in
    // the trash, or was given at the user's word.
    state.fremde_bytes.erase(name);
    auto proven = [&](Ordner& s) {
        beleg_anfuegen(s.namen[name], *proof);
        s.uebernommen.erase(name);
        s.bewiesen = true;
    };
    const auto named = state.namen.find(name);
    if (named != state.namen.end() && !named->second.empty() && named->second.back() == *proof) return 0;
    // The program's own file, appended to: recorded as it is at the run's
    // end, not at each of what may be thousands of appends.
    if (herkunft == Herkunft::angehaengt && vorher == Vorher::eigen && named != state.namen.end()) {
        proven(state);
        state.ergaenzt = true;
        return 0;
    }
    // Written before the file takes its place, so that a run killed right
    // after leaves its file proven: the identity is that of the finished
    // file, which nothing but that file has at the place once it is there.
    // The name for readers that know no proofs, then its proof.
    const std::string lines = belegzeilen(name, *proof, named == state.namen.end());
    if (eintragen(folder, canonical, state, lines, proven)) return 0;
    return errno != 0 ? errno : EIO;
}

bool Ausgabeaufzeichnung::aufzeichnung_in_den_papierkorb(const std::string& folder) {
    const Descriptor dir(open_folder_for_writing(folder));
    if (!dir.ok()) {
        port_.log_line(lauftext("InfTrashRefused", {folder + "/" + kOutputRecordName, home_trash_folder().string()}));
        return false;
    }
    return papierkorb_.verschieben(dir.get(), folder, kOutputRecordName, "InfTrashedForeignRecord");
}

void Ausgabeaufzeichnung::zwischendateien_entfernen(const std::string& folder) {
    const std::lock_guard lock(mutex_);
    // The folder opened once, beneath the output root: what is removed and
    // what goes to the trash is what was listed there.
    const Descriptor dir(open_folder_for_writing(folder));
    if (!dir.ok()) return;
    std::vector<std::string> others;
    remove_stale_temporaries_in(dir.get(), &others);
    for (const std::string& name : others) papierkorb_.verschieben(dir.get(), folder, name, "InfTrashedTemporary");
}

int Ausgabeaufzeichnung::zulassen(const std::string& target, const std::string& new_file, GuardStep step,
                                  GuardAct* act) {
    const std::lock_guard lock(mutex_);
    const int result = pruefen(target, new_file, step, true, act);
    if (aktiv_ && (result == 0 || result == kKeepTarget) &&
        (step == GuardStep::replace || step == GuardStep::keep || step == GuardStep::appended))
        diesmal_.insert(target);
    return result;
}

int Ausgabeaufzeichnung::skript_zulassen(const std::string& target) {
    const std::lock_guard lock(mutex_);
    // A script runs where no record is begun (the window reading the
    // folders with the oracle, the options' previews): nothing says what the
    // files there are, so it writes nothing, wherever it aims.
    if (!aktiv_) return EPERM;
    const int err = pruefen(target, "", GuardStep::ask, false, nullptr);
    if (err == 0) herkunft_[target] = Herkunft::skript;
    return err;
}

int Ausgabeaufzeichnung::pruefen(const std::string& target, const std::string& new_file, GuardStep step,
                                 bool uebernahme, GuardAct* act) {
    if (!aktiv_) return 0;
    const std::string folder = folder_of(target);
    const std::string name = name_of(target);
    if (name == kOutputRecordName || name == kRecordRewrite) return EPERM;
    // Where an act follows, the folder it acts in, opened beneath the output
    // root: the file is judged there, and what goes to the trash goes from
    // there. A question alone takes the folder by its path.
    const bool handelt = step == GuardStep::replace || step == GuardStep::keep || step == GuardStep::append ||
                         step == GuardStep::appended || step == GuardStep::changed;
    Descriptor own;
    int dir_fd = act != nullptr ? act->dir_fd : -1;
    if (dir_fd < 0 && handelt) {
        own = Descriptor(open_folder_for_writing(folder));
        if (!own.ok()) return errno != 0 ? errno : ENOENT;
        dir_fd = own.get();
    }
    const std::string canonical = dir_fd >= 0 ? descriptor_path(dir_fd) : aufgeloest(folder);
    if (canonical.empty()) return ENOENT;
    if (!liegt_in(canonical, wurzel_)) {
        // A folder held open that its name no longer leads to went away
        // with the gallery (a base folder moved with the gallery in it): no
        // file of the output lies outside, and what is not written there the
        // run names with its folder gone.
        struct stat there {};
        if (dir_fd >= 0 && ::stat(folder.c_str(), &there) != 0) return ENOENT;
        port_.log_line(lauftext("InfNotWrittenOutside", {target}));
        return EPERM;
    }
    struct stat st {};
    const bool exists = dir_fd >= 0 ? ::fstatat(dir_fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0
                                    : ::lstat(target.c_str(), &st) == 0;
    Ordner& state = ordner(canonical);
    if (step == GuardStep::changed) {
        // The act found another file there than the one judged: it stays,
        // and so does what the record says of the name.
        port_.log_line(lauftext("InfChangedMeanwhile", {canonical + "/" + name}));
        state.anhaengend.erase(name);
        herkunft_.erase(target);
        return 0;
    }
    // The act goes ahead on the file judged here, or where there is none
    // only while none is there.
    if (act != nullptr && (step == GuardStep::replace || step == GuardStep::append)) {
        act->judged = true;
        act->seen = exists ? std::optional<FileSeen>(FileSeen::of(st)) : std::nullopt;
    }
    // Where the bytes about to be at the place come from: a script's text or
    // a copy of the file there, as asked before, else the program's making.
    // Taken at the step that places them or appends.
    Herkunft herkunft = Herkunft::programm;
    if (const auto asked = herkunft_.find(target); asked != herkunft_.end()) {
        herkunft = asked->second;
        if (step == GuardStep::keep || step == GuardStep::replace || step == GuardStep::append)
            herkunft_.erase(asked);
    }
    // The identity of a file in the folder: the finished file, or the one
    // at the place.
    auto kennung_der_datei = [&](const std::string& file) {
        errno = 0;
        return dir_fd >= 0 && folder_of(file) == folder ? kennung_in(dir_fd, name_of(file)) : kennung_von(file);
    };
    auto zuerkannt = [&](const std::optional<Dateikennung>& proof, Vorher vorher) {
        return zuerkennen(folder, canonical, state, name, proof, vorher, herkunft);
    };
    auto ablehnen = [&] {
        port_.log_line(lauftext("InfNotReplacedForeign", {target}));
        return EPERM;
    };
    // The finished file is to take the place of the file there: where that
    // holds the very bytes the program made, it stays as it is (its inode
    // and time with it) and takes its proof: the proof of the very file
    // compared. Else the program's own file, or a copy this run put there,
    // is replaced in place; one the user gave the word for in this run too.
    // Any other goes whole to the trash first, from the folder the act
    // happens in. Bytes of a script's or a copy show nothing by being the
    // same.
    auto ersetzen = [&](Vorher vorher) {
        FileSeen compared;
        if (herkunft == Herkunft::programm && folder_of(new_file) == folder &&
            same_contents_in(dir_fd, name, name_of(new_file), &compared)) {
            const int err = vorher == Vorher::eigen ? 0 : zuerkannt(kennung_aus(compared), Vorher::gleiche_bytes);
            return err != 0 ? err : kKeepTarget;
        }
        if (vorher != Vorher::papierkorb) return zuerkannt(kennung_der_datei(new_file), vorher);
        if (!papierkorb_.verschieben(dir_fd, canonical, name, "InfTrashedUnproven")) return EIO;
        if (act != nullptr) act->seen.reset();
        return zuerkannt(kennung_der_datei(new_file), Vorher::papierkorb);
    };
    // A script's write of the very bytes a file holds proves nothing of it
    // (its text may be the file's own, read or known), and keeping the file
    // would tell the script that it guessed them: its file takes the place
    // as it would with any other bytes (what is there going whole to the
    // trash, or, a copy this run put there, replaced in place), so a script
    // sees the same whatever a file without proof holds.
    auto ersetzen_lassen = [&] {
        herkunft_[target] = herkunft;
        return kReplaceTarget;
    };
    // At `keep` and `appended` the act tells which file holds the bytes.
    auto beleg = [&] {
        return act != nullptr && act->seen ? std::optional<Dateikennung>(kennung_aus(*act->seen))
                                           : kennung_der_datei(target);
    };
    if (step == GuardStep::appended) {
        // The append asked before, and what the file was then.
        const auto asked = state.anhaengend.extract(name);
        if (!exists || asked.empty()) return 0;
        herkunft = Herkunft::angehaengt;
        return zuerkannt(beleg(), asked.mapped());
    }
    if (!exists) {
        if (!darf_anlegen(folder, canonical)) {
            port_.log_line(lauftext("InfNotWrittenFolder", {target}));
            return EPERM;
        }
        if (step == GuardStep::append) state.anhaengend[name] = Vorher::nichts;
        return step == GuardStep::replace ? zuerkannt(kennung_der_datei(new_file), Vorher::nichts) : 0;
    }
    const std::optional<Dateikennung> now =
        S_ISREG(st.st_mode) ? std::optional<Dateikennung>(kennung(st)) : std::nullopt;
    const Stand stand = stand_von(state, name, now);
    switch (stand) {
        case Stand::eigen:
        case Stand::fremde_bytes: {
            const Vorher vorher = stand == Stand::eigen ? Vorher::eigen : Vorher::fremde_bytes;
            switch (step) {
                case GuardStep::append: state.anhaengend[name] = vorher; return 0;
                case GuardStep::replace: return ersetzen(vorher);
                // The program's own file is proven already: a script's write
                // of its very bytes changes nothing.
                case GuardStep::keep:
                    if (stand == Stand::eigen) return 0;
                    return herkunft == Herkunft::skript ? ersetzen_lassen() : zuerkannt(beleg(), Vorher::gleiche_bytes);
                default: return 0;
            }
        }
        case Stand::unbelegt:
            // Followed in a folder the run sets up only: what the name would
            // lose goes to the trash first, and no script's write proves it.
            if (!eingerichtet(canonical)) return ablehnen();
            switch (step) {
                case GuardStep::append: herkunft_[target] = Herkunft::kopie; return EAGAIN;  // the copy asked for
                case GuardStep::keep:
                    return herkunft == Herkunft::skript ? ersetzen_lassen() : zuerkannt(beleg(), Vorher::gleiche_bytes);
                case GuardStep::replace: return ersetzen(Vorher::papierkorb);
                default: return 0;
            }
        case Stand::ungenannt: break;
    }
    // A file of an earlier gallery: recorded once the finished file is
    // known to be of its kind. Never by a script's write or an append.
    if (!uebernahme || step == GuardStep::append || herkunft != Herkunft::programm) return ablehnen();
    const Uebernahmeweg weg = uebernahmeweg(canonical, state, name, kennung(st), target,
                                            step == GuardStep::open ? std::string() : new_file);
    if (weg == Uebernahmeweg::keiner) return ablehnen();
    if (step == GuardStep::keep) return zuerkannt(beleg(), Vorher::gleiche_bytes);
    if (step != GuardStep::replace) return 0;
    return ersetzen(weg == Uebernahmeweg::am_ort ? Vorher::uebernommen : Vorher::papierkorb);
}

bool Ausgabeaufzeichnung::nur_ordner_des_programms(const std::string& folder) const {
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        if (versteckter_name(entry.path().filename().string())) continue;
        std::error_code type_ec;
        if (entry.is_symlink(type_ec) || !entry.is_directory(type_ec)) return false;
        struct stat st {};
        const std::string sub = entry.path().string();
        if (!auf_dem_weg(sub) && !(::lstat((sub + "/" + kOutputRecordName).c_str(), &st) == 0 && S_ISREG(st.st_mode)))
            return false;
    }
    return !ec;  // what it holds is not known otherwise
}

bool Ausgabeaufzeichnung::auf_dem_weg(const std::string& canonical) const {
    if (eingerichtet_.count(canonical) != 0) return true;
    const auto below = eingerichtet_.lower_bound(canonical + "/");
    return below != eingerichtet_.end() && below->starts_with(canonical + "/");
}

bool Ausgabeaufzeichnung::leeren(const std::string& folder, int flags) {
    const std::lock_guard lock(mutex_);
    // The folder as the kernel reaches it beneath the output root, and
    // everything in it from there.
    const Descriptor dir(open_folder_for_writing(folder));
    if (!dir.ok()) return false;
    const std::string canonical = descriptor_path(dir.get());
    if (canonical.empty()) return false;
    if (!ordner(canonical).hatte_aufzeichnung && !nur_ordner_des_programms(canonical)) {
        // Nothing of the folder's own goes; folders of the program's inside
        // it are cleaned all the same.
        port_.log_line(lauftext("InfNotCleaned", {folder}));
        leeren_in(dir.get(), canonical, flags, 0);
        return false;
    }
    return leeren_in(dir.get(), canonical, flags, 0);
}

bool Ausgabeaufzeichnung::entfernen(const std::string& file, int flags, const char* key) {
    const std::lock_guard lock(mutex_);
    if (!aktiv_) return false;
    const std::string name = name_of(file);
    if (name == kOutputRecordName || name == kRecordRewrite) return false;
    // The folder as the kernel reaches it beneath the output root now, and
    // the file in it without following a link.
    const Descriptor dir(open_folder_for_writing(folder_of(file)));
    if (!dir.ok()) return false;
    const std::string canonical = descriptor_path(dir.get());
    if (canonical.empty() || !liegt_in(canonical, wurzel_)) return false;
    Ordner& state = ordner(canonical);
    const auto named = state.namen.find(name);
    if (named == state.namen.end()) return false;
    struct stat st {};
    bool gone = false;
    if (::fstatat(dir.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)) {
        // One without proof may be anything (the user's own file in the
        // place of the program's): the log says what the trash got as it
        // says it of any such file, not that an earlier run made it.
        const bool eigen = stand_von(state, name, kennung(st)) == Stand::eigen;
        if (eigen || eingerichtet(canonical)) {
            const int32_t counted = papierkorb_.bleibende();
            gone = papierkorb_.wegnehmen(dir.get(), canonical, name, eigen, st, flags, key);
            // It stays in the gallery, with nothing left linking to it: the
            // run does not pass for one that went well (a name too long for
            // the trash counted once).
            if (!gone && papierkorb_.bleibende() == counted) papierkorb_.bleibt();
        }
    }
    if (gone) {
        // The record names it no longer once the run ends.
        state.fremde_bytes.erase(name);
        state.namen.erase(named);
        state.ergaenzt = true;
    }
    return gone;
}

namespace {

// The folders in the folder open as `dir_fd`, none a link.
std::vector<std::string> ordner_in(int dir_fd) {
    std::vector<std::string> folders;
    for (const std::string& name : names_in(dir_fd).value_or(std::vector<std::string>{})) {
        struct stat st {};
        if (::fstatat(dir_fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode))
            folders.push_back(name);
    }
    return folders;
}

// What the folder open as `dir_fd` holds: only its record (`record` tells
// whether that is there), or more (or it cannot be listed).
bool nur_aufzeichnung(int dir_fd, bool& record) {
    const auto names = names_in(dir_fd);
    record = names && std::find(names->begin(), names->end(), kOutputRecordName) != names->end();
    return names && names->size() == (record ? 1u : 0u);
}

}  // namespace

std::vector<Ausgabeaufzeichnung::Unterordner> Ausgabeaufzeichnung::unterordner_zum_leeren(const std::string& folder,
                                                                                        Ordner& state,
                                                                                        int dir_fd) const {
    std::vector<Unterordner> subfolders;
    for (const std::string& name : ordner_in(dir_fd)) {
        const auto made = state.unterordner.find(name);
        const bool gemacht = made != state.unterordner.end() && ist_der_ordner(made->second, dir_fd, name);
        if (gemacht || auf_dem_weg(folder + "/" + name)) subfolders.push_back({name, gemacht});
    }
    return subfolders;
}

std::vector<Ausgabeaufzeichnung::Liegengeblieben> Ausgabeaufzeichnung::liegengebliebene(
    const std::set<std::string>& gemacht, const std::vector<std::string>& ausser) {
    const std::lock_guard lock(mutex_);
    std::vector<Liegengeblieben> found;
    if (!aktiv_ || wurzel_.empty()) return found;
    // Compared as the kernel reaches them: the folder's path with its links
    // resolved (each folder once), and the name.
    std::map<std::string, std::string> folders;
    const auto resolved = [&](const std::string& path) {
        const std::string given = folder_of(path);
        auto folder = folders.find(given);
        if (folder == folders.end()) folder = folders.emplace(given, aufgeloest(given)).first;
        return folder->second.empty() ? std::string() : folder->second + "/" + name_of(path);
    };
    std::set<std::string> made;
    const std::set<std::string>& passed = diesmal_;
    for (const std::set<std::string>* paths : {&gemacht, &passed})
        for (const std::string& path : *paths)
            if (std::string r = resolved(path); !r.empty()) made.insert(std::move(r));
    std::set<std::string> passed_over;
    for (const std::string& folder : ausser)
        if (std::string c = aufgeloest(folder); !c.empty()) passed_over.insert(std::move(c));
    liegengebliebene_in(wurzel_, made, passed_over, 0, found);
    return found;
}

void Ausgabeaufzeichnung::liegengebliebene_in(const std::string& folder, const std::set<std::string>& gemacht,
                                              const std::set<std::string>& ausser, int depth,
                                              std::vector<Liegengeblieben>& found) {
    if (ausser.count(folder) != 0) return;
    Ordner& state = ordner(folder);
    const int dir_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir_fd < 0) return;
    // As leeren_in takes them: a proven file anywhere, one without proof in
    // a folder the run sets up; never a folder or another kind of file.
    const bool set_up = eingerichtet(folder);
    for (const auto& [name, proofs] : state.namen) {
        struct stat st {};
        if (::fstatat(dir_fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
        const bool eigen = stand_von(state, name, kennung(st)) == Stand::eigen;
        const std::string path = folder + "/" + name;
        if ((eigen || set_up) && gemacht.count(path) == 0) found.push_back({path, eigen});
    }
    std::vector<Unterordner> subfolders =
        depth < kDeepestClean ? unterordner_zum_leeren(folder, state, dir_fd) : std::vector<Unterordner>{};
    ::close(dir_fd);
    // In the order of their names, the same in every run.
    std::sort(subfolders.begin(), subfolders.end(),
              [](const Unterordner& a, const Unterordner& b) { return a.name < b.name; });
    for (const Unterordner& sub : subfolders)
        liegengebliebene_in(folder + "/" + sub.name, gemacht, ausser, depth + 1, found);
}

bool Ausgabeaufzeichnung::leeren_in(int dir_fd, const std::string& folder, int flags, int depth) {
    Ordner& state = ordner(folder);
    const bool set_up = eingerichtet(folder);
    bool all_gone = true;
    for (auto it = state.namen.begin(); it != state.namen.end();) {
        struct stat st {};
        if (::fstatat(dir_fd, it->first.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {  // gone already
            it = state.namen.erase(it);
            continue;
        }
        // A folder of that name is not the file that was recorded, and a name
        // without proof is followed in the folders the run sets up only. A
        // file the program put there of bytes not its own (an append's copy)
        // holds bytes of someone else's: it goes whole to the trash, named,
        // as one without proof does.
        const bool eigen = S_ISREG(st.st_mode) && stand_von(state, it->first, kennung(st)) == Stand::eigen;
        if (S_ISDIR(st.st_mode) || (!eigen && !set_up)) {
            ++it;
            continue;
        }
        if (papierkorb_.wegnehmen(dir_fd, folder, it->first, eigen, st, flags, nullptr)) {
            it = state.namen.erase(it);
        } else {
            ++it;
            all_gone = false;
        }
    }
    // The folders the record names as the program's own (made by it, as
    // their inodes show), and those this run sets up and those on their
    // way, are cleaned too, each from this folder's descriptor, never
    // through a link; those the program made go once nothing else is left
    // in them. Another folder is the user's, whatever it holds.
    std::vector<Unterordner> subfolders;
    if (depth < kDeepestClean) subfolders = unterordner_zum_leeren(folder, state, dir_fd);
    for (const Unterordner& sub : subfolders) {
        const std::string path = folder + "/" + sub.name;
        const Descriptor sub_dir(::openat(dir_fd, sub.name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!sub_dir.ok()) {
            all_gone = false;
            continue;
        }
        if (!leeren_in(sub_dir.get(), path, flags, depth + 1)) all_gone = false;
        if (!sub.gemacht) continue;
        bool record = false;
        if (!nur_aufzeichnung(sub_dir.get(), record)) continue;
        // A folder whose record is not ours keeps it, and stays.
        if (record && !ordner(path).hatte_aufzeichnung) continue;
        if (record) ::unlinkat(sub_dir.get(), kOutputRecordName, 0);
        if (::unlinkat(dir_fd, sub.name.c_str(), AT_REMOVEDIR) == 0) {
            ordner_.erase(path);
            state.unterordner.erase(sub.name);
        }
    }
    // The record now names what is left (a folder without one gets none).
    if (state.hatte_aufzeichnung) {
        aufzeichnung_schreiben(dir_fd, aufzeichnungstext(state));
        state.ergaenzt = false;
    }
    return all_gone;
}

}  // namespace galvora
