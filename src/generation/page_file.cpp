#include "generation/page_file.h"

#include <cerrno>
#include <cstdio>
#include <system_error>
#include <vector>

#include "foundation/error.h"
#include "foundation/file_helpers.h"
#include "foundation/messages.h"
#include "foundation/output_file.h"
#include "foundation/text_codec.h"
#include "generation/script_glue.h"
#include "script/output.h"

namespace galvora {

// The stream templates write into: every byte goes through the UTF-8 repair
// into the page's temporary file. A failed write leaves the file's error flag
// set, which the commit finds.
class Seitendatei::Puffer : public std::streambuf {
public:
    explicit Puffer(FILE* file) : file_(file) {}

    void beenden() {
        std::string out;
        reparatur_.finish(out);
        schreiben(out);
    }
    // The system error of the first write that failed, 0 when none did.
    int fehler() const { return fehler_; }

protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        const char ch = traits_type::to_char_type(c);
        return xsputn(&ch, 1) == 1 ? c : traits_type::eof();
    }

    std::streamsize xsputn(const char* s, std::streamsize n) override {
        out_.clear();  // keeps its capacity from one write to the next
        reparatur_.weiter(std::string_view(s, static_cast<size_t>(n)), out_);
        return schreiben(out_) ? n : 0;
    }

private:
    bool schreiben(const std::string& bytes) {
        errno = 0;
        if (bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file_) == bytes.size()) return true;
        if (fehler_ == 0) fehler_ = errno != 0 ? errno : EIO;
        return false;
    }

    FILE* file_;
    int fehler_ = 0;
    std::string out_;
    Utf8Reparatur reparatur_;
};

int32_t freie_dateinummer() {
    int32_t number = 1;
    while (ausgabe_kanal(number) != nullptr) ++number;
    return number;
}

Seitendatei::Seitendatei() = default;

Seitendatei::Seitendatei(Seitendatei&& other) noexcept
    : file_(std::move(other.file_)),
      puffer_(std::move(other.puffer_)),
      stream_(std::move(other.stream_)),
      number_(other.number_),
      page_path_(std::move(other.page_path_)),
      page_kind_text_(std::move(other.page_kind_text_)),
      held_(other.held_) {}

Seitendatei& Seitendatei::operator=(Seitendatei&& other) noexcept {
    if (this == &other) return *this;
    if (offen()) verwerfen();
    file_ = std::move(other.file_);
    puffer_ = std::move(other.puffer_);
    stream_ = std::move(other.stream_);
    number_ = other.number_;
    page_path_ = std::move(other.page_path_);
    page_kind_text_ = std::move(other.page_kind_text_);
    held_ = other.held_;
    return *this;
}

Seitendatei::~Seitendatei() {
    if (offen()) verwerfen();
}

void Seitendatei::oeffnen(const std::string& page_path, std::string page_kind_text, Seitenrueckhalt* held) {
    if (offen()) verwerfen();
    held_ = held;
    page_path_ = page_path;
    page_kind_text_ = std::move(page_kind_text);
    // Pages are generated output: the run flushes them to disk at its end.
    auto file = std::make_unique<OutputFile>(page_path, false);
    if (!file->is_open()) {
        const std::error_code ec(file->error() != 0 ? file->error() : EACCES, std::generic_category());
        throw SeitendateiFehler(ec, page_path);
    }
    file_ = std::move(file);
    puffer_ = std::make_unique<Puffer>(file_->file());
    stream_ = std::make_unique<std::ostream>(puffer_.get());
    number_ = freie_dateinummer();
    ausgabe_kanal_registrieren(number_, stream_.get());
}

void Seitendatei::zeile(std::string_view line) {
    text(line);
    text("\r\n");
}

void Seitendatei::text(std::string_view text) {
    if (stream_) stream_->write(text.data(), static_cast<std::streamsize>(text.size()));
}

void Seitendatei::vorlage(Setting entry) {
    if (stream_) vorlage_ausgeben(number_, entry);
}

void Seitendatei::schliessen() {
    if (!stream_) return;
    ausgabe_kanal_entfernen(number_);
    stream_->flush();
    puffer_->beenden();
}

bool Seitendatei::uebernehmen() {
    if (!stream_) return false;
    schliessen();
    const int write_error = !*stream_ ? (puffer_->fehler() != 0 ? puffer_->fehler() : EIO) : 0;
    stream_.reset();
    puffer_.reset();
    std::unique_ptr<OutputFile> file = std::move(file_);
    if (held_ != nullptr && held_->aktiv) {
        // Closed now, so that a full disk shows at this page, and asked now
        // whether it may take its place (a file in the way stops the run
        // here); that place it takes at the end of the run.
        int err = write_error != 0 ? write_error : file->close(false) ? 0 : file->error() != 0 ? file->error() : EIO;
        if (err == 0) err = replace_guard_check(page_path_, file->temp_path(), GuardStep::ask);
        if (err == 0) {
            file->give_up_folder();
            held_->seiten.push_back({std::move(file), page_path_, page_kind_text_});
            return false;
        }
        // Through the folder it was made in, wherever that lies now.
        file->discard();
        const std::error_code ec(err, std::generic_category());
        throw SeitendateiFehler(ec, page_path_);
    }
    bool replaced = false;
    const bool ok = write_error == 0 && file->commit_if_changed(replaced);
    if (!ok) {
        // The written page may be incomplete: it never takes the old page's place.
        const int err = write_error != 0 ? write_error : file->error() != 0 ? file->error() : EIO;
        file->discard();
        const std::error_code ec(err, std::generic_category());
        throw SeitendateiFehler(ec, page_path_);
    }
    return replaced;
}

void Seitendatei::verwerfen() {
    if (!stream_) return;
    schliessen();
    stream_.reset();
    puffer_.reset();
    file_.reset();  // removes the side file; the old page stays
}

}  // namespace galvora
