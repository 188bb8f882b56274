#include "profile/effect_picture.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <utility>
#include <vector>

#include "foundation/bounded_read.h"
#include "foundation/file_helpers.h"
#include "foundation/output_file.h"
#include "foundation/read_gate.h"
#include "image/imaging_error.h"
#include "image/picture_io.h"

namespace galvora {

namespace fs = std::filesystem;

namespace {

// Type code 0: the reader recognises the format by the file's content. A
// stamp picture keeps its own transparency (a logo's clear background).
PictureBuffer read_with_imaging_layer(const std::string& file, AlphaPlane& alpha) {
    PictureBuffer buffer;
    int32_t width = 0;
    int32_t height = 0;
    ReadImageWithAlpha(file, 0, buffer, alpha, width, height);
    return buffer;
}

EffectPictureReader& reader_slot() {
    static EffectPictureReader reader;
    return reader;
}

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

std::string effektbild_in_den_dekopool(const std::string& file, long& error_number) {
    error_number = 0;
    std::error_code ec;
    const auto failed = [&] {
        error_number = error_number_from_system(ec);
        return std::string();
    };
    FILE* source = open_regular_file(file, ec);
    if (source == nullptr) return failed();
    struct Close {
        FILE* f;
        ~Close() { std::fclose(f); }
    } close{source};
    // Only a picture goes into the pool, never a file of another kind.
    try {
        int32_t width = 0;
        int32_t height = 0;
        GetImageDims(geoeffnet_als(source), 0, width, height);
    } catch (const GalvoraError& e) {
        error_number = e.number();
        return {};
    }
    const std::string pool = eigener_dekopool();
    fs::create_directories(pool, ec);
    if (ec) return failed();
    std::string name = fs::path(file).filename().string();
    while (versteckter_name(name)) name.erase(0, 1);
    if (name.empty()) name = "picture";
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
        return copy_into(source, target, ec) ? target : failed();
    }
    ec = std::make_error_code(std::errc::file_exists);
    return failed();
}

void set_effect_picture_reader(EffectPictureReader reader) { reader_slot() = std::move(reader); }

EffectPicture::EffectPicture() { set_missing_name_error(); }

void EffectPicture::set_missing_name_error() {
    // Frames use the stamp's texts as well.
    error_ = ErrorInfo{1000, "CImageStamp:Name", "Missing Imagestamp-Name"};
}

void EffectPicture::refuse() {
    picture_.release();
    alpha_.clear();
    real_path_.clear();
    abgewiesen_ = true;
    error_ = ErrorInfo{70, "CImageStamp:Name", "Imagestamp outside the read area: " + name_};
}

bool EffectPicture::set_name(std::string_view name) {
    if (name == name_) return false;
    name_ = name;
    load();
    return true;
}

void EffectPicture::load() {
    error_.clear();
    picture_.release();
    alpha_.clear();
    real_path_.clear();
    abgewiesen_ = false;
    if (name_.empty()) {
        set_missing_name_error();
        return;
    }
    try {
        if (const auto& reader = reader_slot()) {
            picture_ = reader(name_);
            return;
        }
        // Read from the very file the gate judged.
        std::error_code ec;
        std::string real;
        FILE* file = lesetor_oeffnen(name_, Lesezweck::effektbild, ec, &real);
        if (file == nullptr && ec.value() == kAusserhalbDesLesebereichs) return refuse();
        // As the reader says of a file it cannot open.
        if (file == nullptr) throw imaging_error(ImagingFault::cannot_open, "ReadImage", "IS_OpenFileSource");
        struct Close {
            FILE* f;
            ~Close() { std::fclose(f); }
        } close{file};
        picture_ = read_with_imaging_layer(geoeffnet_als(file), alpha_);
        real_path_ = real;
    } catch (const GalvoraError& e) {
        picture_.release();
        alpha_.clear();
        error_ = e.info();
    } catch (const std::exception& e) {
        picture_.release();
        alpha_.clear();
        error_ = ErrorInfo{7, "ReadImage", e.what()};
    }
}

void EffectPicture::bereich_pruefen() {
    if (abgewiesen_) return load();
    if (!real_path_.empty() && !lesetor_erlaubt(real_path_, Lesezweck::effektbild)) refuse();
}

}  // namespace galvora
