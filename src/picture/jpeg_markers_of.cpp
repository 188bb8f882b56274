#include "picture/jpeg_markers_of.h"

#include <algorithm>
#include <functional>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "image/orientation.h"
#include "picture/tiff_directory.h"

namespace galvora {

namespace {

constexpr uint8_t kApp1 = 0xE1, kApp13 = 0xED;
constexpr std::string_view kExifHeader("Exif\0\0", 6);
constexpr std::string_view kPhotoshop("Photoshop 3.0\0", 14);
constexpr std::string_view kIptcResource("8BIM\x04\x04\0\0", 8);  // IPTC, no name
// The longest payload a JPEG segment holds.
constexpr size_t kMaxPayload = 65533;

constexpr uint16_t kXmp = 700, kIptc = 33723, kExifDirectory = 34665, kGpsDirectory = 34853;
constexpr uint16_t kMakerNote = 37500, kInteroperability = 40965;
constexpr uint16_t kTypeLong = 4, kLastValueType = 12;

// The tags of a first directory that tell of the photo: its description,
// the camera's make and model, the orientation, the program, the date, the
// photographer, the computer, the rating, the copyright and the Windows
// title, comment, author, keywords and subject.
bool photo_tag(uint16_t tag) {
    static constexpr uint16_t kKept[] = {270,   271,   272,   274,   305,   306,   315,   316,
                                         18246, 18249, 33432, 40091, 40092, 40093, 40094, 40095};
    return std::binary_search(std::begin(kKept), std::end(kKept), tag);
}

bool first_directory_tag(uint16_t tag) {
    return photo_tag(tag) || tag == kXmp || tag == kIptc || tag == kExifDirectory || tag == kGpsDirectory;
}

// Tags whose values point into the original (a directory, the maker's
// notes): none is copied into the EXIF or GPS directory.
bool points_into_original(uint16_t tag) {
    return tag == kExifDirectory || tag == kGpsDirectory || tag == kInteroperability || tag == kMakerNote;
}

// A directory's entries in the order of their tags, each tag once.
void in_tag_order(std::vector<TiffField>& entries) {
    std::stable_sort(entries.begin(), entries.end(), [](const TiffField& a, const TiffField& b) { return a.tag < b.tag; });
    entries.erase(std::unique(entries.begin(), entries.end(),
                              [](const TiffField& a, const TiffField& b) { return a.tag == b.tag; }),
                  entries.end());
}

std::optional<TiffField> take(std::vector<TiffField>& entries, uint16_t tag) {
    const auto it = std::find_if(entries.begin(), entries.end(), [&](const TiffField& e) { return e.tag == tag; });
    if (it == entries.end()) return std::nullopt;
    TiffField found = std::move(*it);
    entries.erase(it);
    return found;
}

// The EXIF structure anew: the first directory, then the EXIF and the GPS
// directories it points to.
struct Exif {
    std::vector<TiffField> first;
    std::vector<TiffField> exif;
    std::vector<TiffField> gps;
};

uint64_t even(uint64_t at) { return at + at % 2; }

// Where the EXIF and GPS directories go, and the structure's length.
struct Layout {
    uint64_t exif_at = 0;
    uint64_t gps_at = 0;
    uint64_t end = 0;
};

Layout lay_out(const std::vector<TiffField>& first, const Exif& e) {
    Layout l;
    uint64_t at = even(8 + tiff_directory_bytes(first));
    if (!e.exif.empty()) {
        l.exif_at = at;
        at = even(at + tiff_directory_bytes(e.exif));
    }
    if (!e.gps.empty()) {
        l.gps_at = at;
        at += tiff_directory_bytes(e.gps);
    }
    l.end = at;
    return l;
}

// The first directory with the pointers to the others (their offsets set
// once the layout is known).
std::vector<TiffField> with_pointers(const Exif& e, const TiffNumbers& n, const Layout& l) {
    std::vector<TiffField> first = e.first;
    const auto pointer = [&](uint16_t tag, uint64_t at) {
        TiffField p{tag, kTypeLong, 1, {}};
        n.put(p.value, static_cast<uint32_t>(at), 4);
        first.push_back(std::move(p));
    };
    if (!e.exif.empty()) pointer(kExifDirectory, l.exif_at);
    if (!e.gps.empty()) pointer(kGpsDirectory, l.gps_at);
    in_tag_order(first);
    return first;
}

// Leaves out the longest value of the three directories; false when none
// is left to leave out (only values within their entries).
bool leave_out_longest(Exif& e) {
    std::vector<TiffField>* where = nullptr;
    size_t index = 0, longest = 4;
    for (std::vector<TiffField>* list : {&e.first, &e.exif, &e.gps}) {
        for (size_t i = 0; i < list->size(); ++i) {
            if ((*list)[i].value.size() > longest) {
                longest = (*list)[i].value.size();
                where = list;
                index = i;
            }
        }
    }
    if (where == nullptr) return false;
    where->erase(where->begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

std::string exif_structure(Exif e, std::string_view byte_order, const TiffNumbers& n) {
    const size_t limit = kMaxPayload - kExifHeader.size();
    std::vector<TiffField> first = with_pointers(e, n, lay_out(e.first, e));
    while (lay_out(first, e).end > limit) {
        if (!leave_out_longest(e)) return {};
        first = with_pointers(e, n, lay_out(e.first, e));
    }
    if (first.empty()) return {};
    // The pointers take their place in the first directory, which is then
    // as long as the layout counted it.
    const Layout l = lay_out(first, e);
    first = with_pointers(e, n, l);
    std::string out(byte_order);
    n.put(out, 8, 4);
    append_tiff_directory(out, n, first, 0);  // no further directory: no preview picture
    if (!e.exif.empty()) {
        out.resize(static_cast<size_t>(l.exif_at), '\0');
        append_tiff_directory(out, n, e.exif, 0);
    }
    if (!e.gps.empty()) {
        out.resize(static_cast<size_t>(l.gps_at), '\0');
        append_tiff_directory(out, n, e.gps, 0);
    }
    return out;
}

void add_segment(CapturedMetadata& out, uint8_t code, std::string payload) {
    if (payload.size() <= kMaxPayload) out.jpeg_markers.emplace_back(code, std::move(payload));
}

// The photo's data of a TIFF structure, into out.
void from_tiff_structure(std::string_view tiff, CapturedMetadata& out) {
    const std::optional<TiffHeader> header = read_tiff_header(tiff);
    if (!header) return;
    const TiffNumbers& n = header->numbers;
    uint64_t budget = tiff.size();
    std::optional<std::vector<TiffField>> first =
        read_tiff_directory(tiff, n, header->first_directory, first_directory_tag, FaultyEntry::left_out, budget);
    if (!first) return;
    Exif e;
    const auto directory = [&](uint16_t pointer_tag, const std::function<bool(uint16_t)>& keep) {
        const std::optional<TiffField> pointer = take(*first, pointer_tag);
        if (!pointer || pointer->value.size() != 4) return std::vector<TiffField>{};
        std::optional<std::vector<TiffField>> entries =
            read_tiff_directory(tiff, n, n.read(pointer->value, 0, 4), keep, FaultyEntry::left_out, budget);
        if (!entries) return std::vector<TiffField>{};
        in_tag_order(*entries);
        return std::move(*entries);
    };
    const auto copied = [](uint16_t tag) { return !points_into_original(tag); };
    e.exif = directory(kExifDirectory, copied);
    e.gps = directory(kGpsDirectory, copied);
    const std::optional<TiffField> xmp = take(*first, kXmp);
    const std::optional<TiffField> iptc = take(*first, kIptc);
    e.first = std::move(*first);
    in_tag_order(e.first);
    // A value of the type of a directory (an offset into the original) is
    // no photo's value; EXIF readers know types 1 to 12.
    for (std::vector<TiffField>* list : {&e.first, &e.exif, &e.gps})
        std::erase_if(*list, [](const TiffField& x) { return x.type > kLastValueType; });

    std::string exif = exif_structure(std::move(e), tiff.substr(0, 4), n);
    if (!exif.empty()) add_segment(out, kApp1, std::string(kExifHeader) + exif);
    if (xmp) add_segment(out, kApp1, std::string(kXmpSignature) + xmp->value);
    if (iptc) {
        std::string payload(kPhotoshop);
        payload += kIptcResource;
        TiffNumbers(true).put(payload, static_cast<uint32_t>(iptc->value.size()), 4);
        payload += iptc->value;
        if (payload.size() % 2 != 0) payload += '\0';
        add_segment(out, kApp13, std::move(payload));
    }
}

}  // namespace

CapturedMetadata jpeg_markers_of(const CapturedMetadata& head) {
    CapturedMetadata out;
    from_tiff_structure(!head.tiff_exif.empty() ? head.tiff_exif : head.exif, out);
    return out;
}

}  // namespace galvora
