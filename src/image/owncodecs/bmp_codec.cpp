/*
 * Reads Windows bitmap files by parsing the 14-byte file header itself and handing the info
 * header, colour table and pixel rows to the DIB decoder, and writes 24-bit uncompressed files.
 * Each entry point opens its own ByteReader and parses the headers again, so the calls can be made
 * in any order.
 */
#include "image/owncodecs/bmp_codec.h"

#include "image/imaging_error.h"
#include "image/owncodecs/byte_reader.h"
#include "image/owncodecs/byte_writer.h"
#include "image/owncodecs/dib_decoder.h"
#include "image/owncodecs/dib_encoder.h"

namespace galvora {

namespace {

constexpr uint32_t kFileHeaderBytes = 14;

struct BmpFile {
    DibInfo info;
    uint64_t bits_start = 0;
};

BmpFile read_headers(ByteReader& in) {
    // 12 bytes is the smallest info header, the old OS/2 core one.
    require(in.size() >= kFileHeaderBytes + 12);
    require(in.u8() == 'B' && in.u8() == 'M');
    in.skip(8);  // file size and reserved words: often wrong, never needed
    const uint32_t offset = in.le32();
    BmpFile f;
    // The region is bounded only by the file's end, so the colour table may run up to it.
    f.info = dib_read_info(in, in.size());
    // The offset of the pixel rows; writers that leave it 0 (or point it
    // into the headers) mean "right after the colour table".
    f.bits_start = offset >= in.tell() ? offset : in.tell();
    require(f.bits_start <= in.size());
    return f;
}

}  // namespace

void bmp_read_dims(FILE* in, int32_t& width, int32_t& height) {
    ByteReader r(in);
    const BmpFile f = read_headers(r);
    width = f.info.width;
    height = f.info.height;
}

bool bmp_may_be_transparent(FILE* in) {
    ByteReader r(in);
    return dib_has_alpha(read_headers(r).info);
}

PictureBuffer bmp_read(FILE* in, bool over_white) {
    ByteReader r(in);
    const BmpFile f = read_headers(r);
    AlphaPlane alpha;
    PictureBuffer picture = dib_decode_pixels(r, f.info, f.bits_start, r.size(), over_white ? &alpha : nullptr);
    // An alpha plane made entirely of zeros counts as no alpha, so the colours are kept as they
    // are.
    if (!alpha.empty() && !all_transparent(alpha)) lay_over_white(picture, alpha);
    return picture;
}

void bmp_write(const PictureBuffer& buffer, FILE* out) {
    if (buffer.empty()) throw ImagingFailure(ImagingFault::bad_argument);
    // For example, a width of 10 gives 30 bytes of pixels, padded to 32.
    const uint64_t row_bytes = dib_row_bytes(buffer.width(), 24);
    const uint64_t image_bytes = row_bytes * static_cast<uint64_t>(buffer.height());
    const uint64_t file_bytes = kFileHeaderBytes + 40 + image_bytes;
    // The format's size fields are 32 bits wide.
    if (file_bytes > UINT32_MAX) throw ImagingFailure(ImagingFault::too_large);
    ByteWriter w(out);
    w.u8('B');
    w.u8('M');
    w.le32(static_cast<uint32_t>(file_bytes));
    w.le32(0);
    // The pixel rows start right after both headers, since a 24-bit file has no colour table.
    w.le32(kFileHeaderBytes + 40);
    write_dib_header(w, buffer, static_cast<uint32_t>(image_bytes));
    write_bgr_rows_bottom_up(w, buffer, row_bytes);
    w.finish();
}

}  // namespace galvora
