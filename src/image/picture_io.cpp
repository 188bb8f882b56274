#include "image/picture_io.h"

#include <cerrno>
#include <algorithm>
#include <cctype>
#include <new>

#include "image/codecs/gif_codec.h"
#include "image/codecs/jpeg_codec.h"
#include "image/codecs/jpeg_slices.h"
#include "image/codecs/png_codec.h"
#include "image/codecs/raw_codec.h"
#include "image/codecs/tiff_codec.h"
#include "image/colour_profile.h"
#include "image/file_source.h"
#include "image/imaging_error.h"
#include "image/jpeg_quality_search.h"
#include "image/orientation.h"
#include "foundation/output_file.h"
#include "foundation/read_gate.h"
#include "image/owncodecs/own_codecs.h"

namespace galvora {

namespace {

// The TIFF structure kept for the metadata readers: the file's leading
// bytes, where TIFF and TIFF-based RAW files keep their directories.
constexpr size_t kMaxTiffCapture = 16u << 20;

bool has_tiff_header(FileSource& src) {
    const std::string head = src.read_prefix(4);
    return head == std::string("II*\0", 4) || head == std::string("MM\0*", 4);
}

void capture_tiff_structure(FileSource& src, CapturedMetadata* meta) {
    if (meta && has_tiff_header(src)) meta->tiff_exif = src.read_prefix(kMaxTiffCapture);
}

// An EXIF block kept to find a PNG's or PSD's orientation: its first
// directory lies near its start, and blocks are rarely larger.
constexpr size_t kMaxExifCapture = 16u << 20;

// The orientation the head of a picture of type code gives, with what it
// captured (tiff: the TIFF page's tag); see StoredOrientation.
StoredOrientation orientation_of_head(int32_t code, const CapturedMetadata* captured, int32_t tiff) {
    StoredOrientation o;
    switch (code) {
        case picture_type::jpeg: {
            const JpegOrientation jpeg = captured ? jpeg_orientation(*captured) : JpegOrientation{};
            o.value = jpeg.value;
            o.copy_shows_turned = !jpeg.xmp_only;
            break;
        }
        case picture_type::png:
        case picture_type::psd: {
            const int32_t value = captured ? tiff_structure_orientation(captured->exif) : 0;
            o.value = value != 0 ? value : 1;
            o.copy_shows_turned = code != picture_type::png || o.value == 1;
            break;
        }
        case picture_type::tiff: o.value = tiff; break;
        // A camera RAW file's reader stands it upright itself; the other
        // kinds carry no orientation.
        default: break;
    }
    return o;
}

// The RAW reader opens a file by its name: the name of the file opened
// here, whatever has become of its path since.
std::string raw_reader_name(FileSource& src) { return geoeffnet_als(src.file()); }

int32_t guessed_type(FileSource& src) {
    const int32_t code = type_code_for_guess(guess_file_type(src.read_prefix(kGuessPrefixBytes)));
    if (code == picture_type::tiff && tiff_is_camera_raw(src.file())) return picture_type::camera_raw;
    return code;
}

[[noreturn]] void raise(ImagingFault fault, const char* source, const char* description) {
    throw imaging_error(fault, source, description);
}

// What a write of a type no encoder writes fails with.
constexpr const char* kUnwritableType = "IS_WriteUnsupportedImageType";

// A write the file system refused carries the system's error number, so the
// run can tell a full disk from a picture its encoder could not make.
[[noreturn]] void raise_write(ImagingFault fault, const char* description, int system_error) {
    ErrorInfo info = imaging_error(fault, "WriteImage", description).info();
    info.system_error = system_error;
    throw GalvoraError(std::move(info));
}

// Reads a known type's pixels in the colours it stores; throws
// ImagingFailure. A caller that does not take the transparency of a PNG
// (alpha) gets any picture laid over white where it is transparent.
// A CMYK JPEG is turned into sRGB by its reader (*cmyk_profile: what became
// of its profile). as_stored: a TIFF is not stood upright by its orientation
// tag (as_stored_pixels).
PictureBuffer read_pixels(FileSource& src, int32_t code, CapturedMetadata* meta, int32_t min_w, int32_t min_h,
                          AlphaPlane* alpha, ProfileOutcome* cmyk_profile, bool as_stored) {
    if (!src.rewind()) throw ImagingFailure(ImagingFault::cannot_open);
    const bool over_white = alpha == nullptr;
    switch (code) {
        case picture_type::jpeg:
            return jpeg_read(src.file(), meta, min_w, min_h, JpegOwnDecoders::where_faster, 0, cmyk_profile);
        case picture_type::png: return png_read(src.file(), meta, alpha);
        case picture_type::gif: return gif_read(src.file(), over_white);
        case picture_type::tiff: {
            PictureBuffer b = tiff_read(src.file(), over_white, as_stored);
            capture_tiff_structure(src, meta);
            return b;
        }
        case picture_type::camera_raw: {
            PictureBuffer b = raw_read(raw_reader_name(src));
            capture_tiff_structure(src, meta);
            return b;
        }
        case picture_type::bmp: return bmp_read(src.file(), over_white);
        case picture_type::metafile: return metafile_read(src.file());
        case picture_type::photo_cd: return pcd_read(src.file(), photo_cd_resolution());
        case picture_type::pcx: return pcx_read(src.file());
        case picture_type::psd: return psd_read(src.file(), over_white);
        case picture_type::tga: return tga_read(src.file(), over_white);
        default:
            // JPEG 2000 and unused codes are never read.
            throw ImagingFailure(ImagingFault::unsupported_type);
    }
}

// As read_pixels, in sRGB colours (see colour_conversion.h); *profile (when
// given) gets what became of the picture's colour profile.
PictureBuffer read_by_type(FileSource& src, int32_t code, CapturedMetadata* meta, int32_t min_w, int32_t min_h,
                           AlphaPlane* alpha, ProfileOutcome* profile, bool as_stored) {
    ProfileOutcome outcome = ProfileOutcome::none;
    PictureBuffer picture = read_pixels(src, code, meta, min_w, min_h, alpha, &outcome, as_stored);
    try {
        if (outcome == ProfileOutcome::none) outcome = convert_to_srgb(picture, embedded_colour_profile(src.file(), code));
    } catch (const std::exception&) {
        // No room to judge the profile: the colours stay as stored.
        outcome = ProfileOutcome::not_used;
    }
    if (profile) *profile = outcome;
    return picture;
}

// The description of a type's write step.
const char* write_step(int32_t type_code) {
    switch (type_code) {
        case picture_type::bmp: return "IS_WriteBMP";
        case picture_type::metafile: return "IS_WriteRGBToMetafile";
        case picture_type::gif: return "IS_WriteGIF";
        case picture_type::jpeg: return "IS_WriteJPG";
        case picture_type::pcx: return "IS_WritePCX";
        case picture_type::png: return "IS_WritePNG";
        case picture_type::psd: return "IS_WritePSD";
        case picture_type::tga: return "IS_WriteTGA";
        default: return "IS_WriteTIFF";
    }
}

// Metafiles are written as EMF unless the file name asks for WMF.
MetafileFormat metafile_format_for(const std::string& path) {
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return MetafileFormat::emf;
    std::string ext = path.substr(dot + 1);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == "wmf" ? MetafileFormat::wmf : MetafileFormat::emf;
}

void read_image(const std::string& path, int32_t type_code, PictureBuffer& buffer, int32_t& width, int32_t& height,
                int32_t min_w, int32_t min_h, CapturedMetadata* meta, AlphaPlane* alpha, ProfileOutcome* profile,
                bool as_stored) {
    buffer.release();
    if (meta) meta->clear();
    if (alpha) alpha->clear();
    if (profile) *profile = ProfileOutcome::none;
    FileSource src(path);
    if (!src.is_open()) raise(ImagingFault::cannot_open, "ReadImage", "IS_OpenFileSource");
    try {
        int32_t code = type_code;
        if (code == picture_type::undetermined) {
            // The generic reader: whatever the content says.
            code = guessed_type(src);
            // The generic reader knows more than the guess table: PSD by
            // its signature, and files nothing else recognises may still be
            // camera RAW.
            if (code == picture_type::undetermined)
                code = src.read_prefix(4) == "8BPS" ? picture_type::psd : picture_type::camera_raw;
            // Most camera RAW formats are TIFF inside; what the TIFF reader
            // cannot turn into RGB is tried as RAW.
            if (code == picture_type::tiff) {
                try {
                    buffer = read_by_type(src, code, meta, min_w, min_h, nullptr, profile, as_stored);
                } catch (const ImagingFailure& e) {
                    if (meta) meta->clear();
                    try {
                        buffer = read_by_type(src, picture_type::camera_raw, meta, min_w, min_h, nullptr, profile,
                                              as_stored);
                    } catch (const ImagingFailure&) {
                        throw e;
                    }
                }
                width = buffer.width();
                height = buffer.height();
                return;
            }
        }
        buffer = read_by_type(src, code, meta, min_w, min_h, alpha, profile, as_stored);
    } catch (const ImagingFailure& e) {
        buffer.release();
        if (meta) meta->clear();
        if (alpha) alpha->clear();
        raise(e.fault(), "ReadImage", "IS_ReadXXX");
    } catch (const std::bad_alloc&) {
        buffer.release();
        if (meta) meta->clear();
        if (alpha) alpha->clear();
        raise(ImagingFault::out_of_memory, "ReadImage", "IS_ReadXXX");
    }
    width = buffer.width();
    height = buffer.height();
}

}  // namespace

ReadMemory read_memory_need(int32_t type_code, int32_t width, int32_t height, int64_t file_bytes,
                            int64_t decoder_bytes, int32_t min_width, int32_t min_height, bool shared) {
    const auto w = static_cast<uint64_t>(std::max(width, 1)), h = static_cast<uint64_t>(std::max(height, 1));
    const uint64_t whole = w * h;
    ReadMemory need{static_cast<int32_t>(w), static_cast<int32_t>(h), 0};
    if (type_code != picture_type::jpeg) {
        // Bytes a pixel of the whole picture takes while it is read: the
        // picture, and what its reader holds beside it (a TIFF's raster of
        // four bytes a pixel, a camera file's own 16-bit planes, a GIF's
        // indices, the others' rows or a copy of the picture).
        uint64_t per_pixel = 6;
        if (type_code == picture_type::png) per_pixel = 3;
        if (type_code == picture_type::tiff) per_pixel = 7;
        if (type_code == picture_type::camera_raw || type_code == picture_type::undetermined) per_pixel = 16;
        need.bytes = whole * per_pixel;
        return need;
    }
    const int n = min_width > 0 || min_height > 0 ? jpeg_reduced_scale(w, h, min_width, min_height) : 8;
    need.width = static_cast<int32_t>((w * static_cast<uint64_t>(n) + 7) / 8);
    need.height = static_cast<int32_t>((h * static_cast<uint64_t>(n) + 7) / 8);
    const uint64_t pixels = static_cast<uint64_t>(need.width) * static_cast<uint64_t>(need.height) * 3;
    // The file is read whole into memory up to a size (jpeg_codec.cpp).
    const uint64_t file = file_bytes > 0 && file_bytes <= kJpegInMemoryLimit ? static_cast<uint64_t>(file_bytes) : 0;
    // libjpeg: the coefficients of a file in several scans, eight bytes a
    // pixel where the head was not read (four components, none subsampled).
    const uint64_t library = decoder_bytes >= 0 ? static_cast<uint64_t>(decoder_bytes) : whole * 8;
    // The threaded decoders: the data without its stuffed bytes and the
    // planes of the samples (the one-eighth decoder on any thread); shared
    // out between threads, where each MCU starts and its DC differences, and
    // per block the coefficients a scaled transform takes (at most twice the
    // picture read).
    uint64_t own = 0;
    if (n == 1) {
        own = file + pixels + (shared ? whole / 2 : 0);
    } else if (shared && n < 8) {
        own = file + 3 * pixels + whole / 4;
    }
    need.bytes = pixels + file + std::max(library, own);
    return need;
}

UnsharedReads::UnsharedReads(bool on) : was_shared_(jpeg_slices::reads_shared_here()) {
    if (on) jpeg_slices::share_reads_here(false);
}

UnsharedReads::~UnsharedReads() { jpeg_slices::share_reads_here(was_shared_); }

void GetImageDims(const std::string& path, int32_t type_code, int32_t& width, int32_t& height,
                  PictureBuffer* decoded, CapturedMetadata* meta, int64_t* decoder_bytes, int64_t* profile_bytes,
                  StoredOrientation* orientation) {
    if (decoded) decoded->release();
    if (meta) meta->clear();
    if (decoder_bytes) *decoder_bytes = 0;
    if (profile_bytes) *profile_bytes = 0;
    if (orientation) *orientation = StoredOrientation{};
    // The orientation of a JPEG and a PNG is read from what the head
    // captures, also where the caller keeps none of it.
    CapturedMetadata head;
    CapturedMetadata* captured = meta != nullptr ? meta : orientation != nullptr ? &head : nullptr;
    FileSource src(path);
    if (!src.is_open()) raise(ImagingFault::cannot_open, "GetImageDims", "IS_OpenFileSource");
    try {
        int32_t code = type_code;
        if (code == picture_type::undetermined) code = guessed_type(src);
        if (!src.rewind()) throw ImagingFailure(ImagingFault::cannot_open);
        int32_t w = 0, h = 0;
        switch (code) {
            case picture_type::jpeg: jpeg_read_dims(src.file(), w, h, captured, decoder_bytes); break;
            case picture_type::png: png_read_dims(src.file(), w, h, captured, meta != nullptr); break;
            case picture_type::gif: gif_read_dims(src.file(), w, h); break;
            case picture_type::tiff:
                tiff_read_dims(src.file(), w, h, orientation ? &orientation->value : nullptr);
                capture_tiff_structure(src, meta);
                break;
            case picture_type::camera_raw:
                raw_read_dims(raw_reader_name(src), w, h);
                capture_tiff_structure(src, meta);
                break;
            case picture_type::bmp: bmp_read_dims(src.file(), w, h); break;
            case picture_type::pcx: pcx_read_dims(src.file(), w, h); break;
            case picture_type::psd:
                psd_read_dims(src.file(), w, h);
                if (captured) {
                    if (!src.rewind()) throw ImagingFailure(ImagingFault::cannot_open);
                    captured->exif = psd_exif(src.file(), kMaxExifCapture);
                }
                break;
            case picture_type::tga: tga_read_dims(src.file(), w, h); break;
            case picture_type::metafile:
            case picture_type::photo_cd:
                // These are measured by decoding; the picture goes back to a
                // caller that wants it.
                if (decoded) {
                    *decoded = code == picture_type::metafile ? metafile_read(src.file())
                                                              : pcd_read(src.file(), photo_cd_resolution());
                    w = decoded->width();
                    h = decoded->height();
                } else if (code == picture_type::metafile) {
                    metafile_read_dims(src.file(), w, h);
                } else {
                    pcd_read_dims(src.file(), photo_cd_resolution(), w, h);
                }
                break;
            default: throw ImagingFailure(ImagingFault::unsupported_type);
        }
        if (orientation) *orientation = orientation_of_head(code, captured, orientation->value);
        // The markers of a JPEG's head, where they were captured, tell without
        // another look at the file.
        if (profile_bytes)
            *profile_bytes = static_cast<int64_t>(code == picture_type::jpeg && captured
                                                      ? jpeg_colour_profile_size(*captured)
                                                      : embedded_colour_profile_size(src.file(), code));
        width = w;
        height = h;
    } catch (const ImagingFailure& e) {
        if (meta) meta->clear();
        if (orientation) *orientation = StoredOrientation{};
        raise(e.fault(), "GetImageDims", "IS_GetXXXDims");
    } catch (const std::bad_alloc&) {
        if (meta) meta->clear();
        if (orientation) *orientation = StoredOrientation{};
        raise(ImagingFault::out_of_memory, "GetImageDims", "IS_GetXXXDims");
    }
}

void ReadImage(const std::string& path, int32_t type_code, PictureBuffer& buffer, int32_t& width, int32_t& height,
               CapturedMetadata* meta, ProfileOutcome* profile) {
    read_image(path, type_code, buffer, width, height, 0, 0, meta, nullptr, profile, false);
}

void ReadImageWithAlpha(const std::string& path, int32_t type_code, PictureBuffer& buffer, AlphaPlane& alpha,
                        int32_t& width, int32_t& height) {
    read_image(path, type_code, buffer, width, height, 0, 0, nullptr, &alpha, nullptr, false);
}

void ReadImageReduced(const std::string& path, int32_t type_code, PictureBuffer& buffer, int32_t& width,
                      int32_t& height, int32_t min_width, int32_t min_height, CapturedMetadata* meta,
                      ProfileOutcome* profile) {
    read_image(path, type_code, buffer, width, height, std::max(min_width, 1), std::max(min_height, 1), meta, nullptr,
               profile, true);
}

std::string_view reading_look() {
    return "colour profiles of RGB, grey and CMYK pictures turned into sRGB; transparency laid over white; "
           "pictures stood upright by the orientation of a JPEG's EXIF or XMP, a TIFF, a PNG's eXIf, a PSD";
}

bool reading_changes_look(const std::string& path, int32_t type_code) {
    FileSource src(path);
    if (!src.is_open()) return false;
    try {
        // A JPEG turned by its EXIF tag counts as stored: every reading has
        // turned it.
        StoredOrientation orientation;
        int32_t w = 0, h = 0;
        GetImageDims(path, type_code, w, h, nullptr, nullptr, nullptr, nullptr, &orientation);
        if (orientation.value != 1 && (type_code != picture_type::jpeg || !orientation.copy_shows_turned)) return true;
        const int32_t code = type_code == picture_type::undetermined ? guessed_type(src) : type_code;
        if (!src.rewind()) return false;
        if (converts_to_srgb(embedded_colour_profile(src.file(), code))) return true;
        if (!src.rewind()) return false;
        switch (code) {
            case picture_type::png: return png_may_be_transparent(src.file());
            case picture_type::gif: return gif_may_be_transparent(src.file());
            case picture_type::tiff: return tiff_may_be_transparent(src.file());
            case picture_type::bmp: return bmp_may_be_transparent(src.file());
            case picture_type::psd: return psd_may_be_transparent(src.file());
            case picture_type::tga: return tga_may_be_transparent(src.file());
            default: return false;
        }
    } catch (const std::exception&) {
        return false;
    }
}

void WriteImage(const std::string& path, int32_t type_code, const PictureBuffer& buffer, int32_t quality,
                int32_t size_limit, bool progressive, int32_t tiff_compression, int32_t& used_quality,
                const CapturedMetadata* output_metadata, std::optional<std::time_t> modified) {
    // Pictures written here are made from others (clones, thumbnails, the
    // pictures of templates): the run flushes them to disk together at its end.
    OutputFile out(path, false);
    if (modified) out.set_modified(*modified);
    if (!out.is_open()) raise_write(ImagingFault::cannot_open, "IS_OpenFileDest", out.error() != 0 ? out.error() : EIO);

    ImagingFault fault{};
    const char* description = nullptr;
    auto attempt = [&](const char* what, auto&& write) {
        try {
            write();
        } catch (const ImagingFailure& e) {
            fault = e.fault();
            description = what;
        } catch (const std::bad_alloc&) {
            fault = ImagingFault::out_of_memory;
            description = what;
        }
    };

    switch (type_code) {
        case picture_type::jpeg: {
            JpegWriteOptions options;
            options.progressive = progressive;
            options.markers = output_metadata;
            if (size_limit == 0) {
                used_quality = quality;
                options.quality = quality;
                attempt("IS_WriteJPG", [&] { jpeg_write(buffer, out.file(), options); });
                break;
            }
            int32_t q = quality;
            bool measured = false;
            attempt("IS_WriteJPG", [&] {
                q = search_jpeg_quality(quality, size_limit,
                                        [&](int32_t candidate) {
                                            JpegWriteOptions o = options;
                                            o.quality = candidate;
                                            const uint64_t n = jpeg_write(buffer, nullptr, o);
                                            if (n == 0) throw ImagingFailure(ImagingFault::write_failed);
                                            return n;
                                        },
                                        &used_quality);
                measured = true;
            });
            if (!measured) break;
            used_quality = q;
            options.quality = q;
            attempt("IS_WriteJPG", [&] { jpeg_write(buffer, out.file(), options); });
            break;
        }
        case picture_type::png:
            used_quality = 100;
            attempt("IS_WritePNG", [&] { png_write(buffer, out.file(), output_metadata); });
            break;
        case picture_type::tiff:
            used_quality = 100;
            attempt("IS_WriteTIFF", [&] { tiff_write(buffer, out.file(), tiff_compression); });
            break;
        case picture_type::gif:
            used_quality = 100;
            attempt("IS_WriteGIF", [&] { gif_write(buffer, out.file()); });
            if (fault == ImagingFault::out_of_memory) {
                fault = ImagingFault::general;
                description = "GlobalAlloc";
            }
            break;
        case picture_type::bmp:
            used_quality = 100;
            attempt("IS_WriteBMP", [&] { bmp_write(buffer, out.file()); });
            break;
        case picture_type::metafile:
            used_quality = 100;
            attempt("IS_WriteRGBToMetafile", [&] { metafile_write(buffer, out.file(), metafile_format_for(path)); });
            break;
        case picture_type::pcx:
            used_quality = 100;
            attempt("IS_WritePCX", [&] { pcx_write(buffer, out.file()); });
            break;
        case picture_type::psd:
            used_quality = 100;
            attempt("IS_WritePSD", [&] { psd_write(buffer, out.file()); });
            break;
        case picture_type::tga:
            used_quality = 100;
            attempt("IS_WriteTGA", [&] { tga_write(buffer, out.file()); });
            break;
        default:
            // writes_type() says no for these.
            fault = ImagingFault::general;
            description = kUnwritableType;
            break;
    }

    int system_error = 0;
    if (!description) {
        if (out.commit()) return;
        fault = ImagingFault::write_failed;
        description = write_step(type_code);
        system_error = out.error() != 0 ? out.error() : EIO;
    } else if (out.file() != nullptr && std::ferror(out.file())) {
        // The encoder stopped because its writes failed: the disk's fault.
        system_error = errno != 0 ? errno : EIO;
    }
    out.discard();
    raise_write(fault, description, system_error);
}

bool writes_type(int32_t type_code) {
    switch (type_code) {
        case picture_type::jpeg:
        case picture_type::png:
        case picture_type::tiff:
        case picture_type::gif:
        case picture_type::bmp:
        case picture_type::metafile:
        case picture_type::pcx:
        case picture_type::psd:
        case picture_type::tga: return true;
        default: return false;
    }
}

ErrorInfo unwritable_type_error() { return imaging_error(ImagingFault::general, "WriteImage", kUnwritableType).info(); }

bool is_unwritable_type_error(const ErrorInfo& error) {
    return error.number == imaging_error_number(ImagingFault::general) && error.description == kUnwritableType;
}

}  // namespace galvora
