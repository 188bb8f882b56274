#pragma once
// The directories of a TIFF structure (a TIFF file, a camera RAW file, an
// EXIF block): read entry by entry with their values, every value within the
// structure, and written anew in the structure's byte order.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace galvora {

// Bytes of one value of a field type; 0 for a type TIFF does not define.
uint32_t tiff_type_size(uint16_t type);

// Numbers of 1 to 4 bytes in a structure's byte order.
class TiffNumbers {
public:
    explicit TiffNumbers(bool big_endian) : big_endian_(big_endian) {}
    // The caller keeps `at + length` within bytes.
    uint32_t read(std::string_view bytes, size_t at, size_t length) const;
    void put(std::string& out, uint32_t value, size_t length) const;

private:
    bool big_endian_;
};

// The byte order of a TIFF structure's header ("II" or "MM", then 42), and
// the offset of its first directory; none for anything else (a BigTIFF too).
struct TiffHeader {
    TiffNumbers numbers;
    uint32_t first_directory = 0;
};
std::optional<TiffHeader> read_tiff_header(std::string_view tiff);

struct TiffField {
    uint16_t tag = 0;
    uint16_t type = 0;
    uint32_t count = 0;
    std::string value;  // count values of the type, in the structure's byte order
};

// How a directory read takes an entry it keeps that is not sound: its type
// one TIFF does not define, no value, or its value beyond the structure.
enum class FaultyEntry { refuses_directory, left_out };

// The entries of the directory at `offset` whose tags `keep` takes, in the
// directory's order, with their values; none when the directory itself does
// not lie within the structure, holds no entry or more than any picture's
// directory needs, or holds a faulty entry that `faulty` refuses. The values
// taken count against `budget` (bytes), which no read exceeds: a directory
// naming one large value again and again costs no more than the structure.
std::optional<std::vector<TiffField>> read_tiff_directory(std::string_view tiff, const TiffNumbers& numbers,
                                                          uint32_t offset, const std::function<bool(uint16_t)>& keep,
                                                          FaultyEntry faulty, uint64_t& budget);

// The bytes append_tiff_directory writes for entries: the directory and the
// values that do not fit an entry, each at an even offset.
uint64_t tiff_directory_bytes(const std::vector<TiffField>& entries);

// Appends the directory of entries (which must be in the order of their tags)
// at the end of out, which is even, naming `next` as the next directory, and
// after it the values that do not fit an entry.
void append_tiff_directory(std::string& out, const TiffNumbers& numbers, const std::vector<TiffField>& entries,
                           uint32_t next);

}  // namespace galvora
