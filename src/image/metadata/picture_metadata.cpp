/*
 * Keeps the metadata lists of one picture and fills them on demand. set_source or
 * set_source_loader resets everything and records where the markers come from. The first reading
 * member calls LiesMetadaten, which obtains the markers (calling the loader at most once) and
 * hands them to ReadImageMetadata. That reader fills the lists back through ExifAdd, IptcAdd and
 * ImageCommentAdd. Reading members return pointers into deques, which stay valid as later records
 * are appended but not across reset.
 */
#include "image/metadata/picture_metadata.h"

#include <utility>

#include "foundation/error.h"
#include "image/metadata/metadata_text.h"
#include "image/metadata/read_image_metadata.h"

namespace galvora {

namespace {

// Maps a 1-based script position to an element; 0, negatives and positions past the end give
// nullptr, so in a three-element list position 1 is list[0] and position 4 is nullptr.
template <typename T>
const T* at_position(const std::deque<T>& list, std::int64_t position) {
    if (position < 1 || position > static_cast<std::int64_t>(list.size())) return nullptr;
    return &list[static_cast<std::size_t>(position - 1)];
}

}  // namespace

void PictureMetadata::reset() {
    for (auto& list : exif_) list.clear();
    iptc_.clear();
    comments_.clear();
    source_.reset();
    loader_ = nullptr;
    picture_type_ = 0;
    read_done_ = false;
    camera_id = 0;
    camera_feq = 1.0;
}

void PictureMetadata::set_source(std::shared_ptr<const CapturedMetadata> captured, std::int32_t picture_type) {
    // Resetting first drops the lists of any earlier source and clears read_done_, so the next
    // reading member parses the new markers.
    reset();
    source_ = std::move(captured);
    picture_type_ = picture_type;
}

void PictureMetadata::set_source_loader(SourceLoader loader, std::int32_t picture_type) {
    reset();
    loader_ = std::move(loader);
    picture_type_ = picture_type;
}

void PictureMetadata::LiesMetadaten() {
    if (read_done_) return;
    // The flag is set before parsing so that nothing reached during ReadImageMetadata starts the
    // read again; a read that throws is therefore not retried.
    read_done_ = true;
    // std::exchange empties loader_ before the call, so the loader runs at most once; when it
    // returns null, nothing is parsed and every list stays empty.
    if (!source_ && loader_) source_ = std::exchange(loader_, nullptr)();
    if (source_) ReadImageMetadata(*this, *source_, picture_type_);
}

// Sections 1..4 map to exif_[0..3]. Any other number gives nullptr, which ExifAdd and ExifTag turn
// into error 9 and ExifPos and ExifCount into nullptr or 0.
std::deque<ZNExif>* PictureMetadata::section_list(std::int32_t section) {
    if (section < kSectionMain || section > kSectionGps) return nullptr;
    return &exif_[section - 1];
}

ZNExif* PictureMetadata::ExifAdd(std::int32_t section, std::int32_t tag, std::int32_t typ,
                                 std::vector<ExifValue> values) {
    auto* list = section_list(section);
    if (!list) throw GalvoraError(9, "ExifAdd", "Subscript out of range");
    list->push_back(ZNExif{tag, typ, std::move(values)});
    return &list->back();
}

std::string ZNIPTC::wert(std::size_t i) const {
    if (i >= anzahl()) return {};
    // Example: adding "a,b" and then "c" gives inhalt "a,b,c" and wiederholungen {4}; wert(0) runs
    // from 0 to 4-1 and gives "a,b", and wert(1) runs from 4 to the end and gives "c".
    const std::size_t begin = i == 0 ? 0 : wiederholungen[i - 1];
    const std::size_t end = i < wiederholungen.size() ? wiederholungen[i] - 1 : inhalt.size();
    return inhalt.substr(begin, end - begin);
}

const ZNIPTC* PictureMetadata::IptcAdd(std::int32_t tag, const std::string& value) {
    // A repeated tag is joined into its existing record instead of getting a record of its own, so
    // IptcCount counts distinct tags.
    for (auto& record : iptc_) {
        if (record.tag == tag) {
            record.inhalt += ",";
            // The recorded offset lies just past the joining comma; wert subtracts one from it to
            // end the previous value before that comma.
            record.wiederholungen.push_back(record.inhalt.size());
            record.inhalt += value;
            return &record;
        }
    }
    iptc_.push_back(ZNIPTC{tag, value, {}});
    return &iptc_.back();
}

const ImageComment* PictureMetadata::ImageCommentAdd(const std::string& key, const std::string& text) {
    // Keys are matched without regard to case; a repeated key replaces the text and keeps its
    // position in the list.
    for (auto& comment : comments_) {
        if (metadata_text::iequals(comment.key, key)) {
            comment.inhalt = text;
            return &comment;
        }
    }
    comments_.emplace_back();
    comments_.back().setze(key, text);
    return &comments_.back();
}

const ZNExif* PictureMetadata::ExifPos(std::int32_t section, std::int64_t position) {
    LiesMetadaten();
    auto* list = section_list(section);
    return list ? at_position(*list, position) : nullptr;
}

const ZNExif* PictureMetadata::ExifTag(std::int32_t section, std::int32_t tag) {
    LiesMetadaten();
    auto* list = section_list(section);
    // Unlike ExifPos, a bad section here throws instead of giving nullptr; among records sharing a
    // tag, the first one is returned.
    if (!list) throw GalvoraError(9, "ExifTag", "Subscript out of range");
    for (const auto& record : *list)
        if (record.tag == tag) return &record;
    return nullptr;
}

std::int64_t PictureMetadata::ExifCount(std::optional<std::int32_t> section) {
    LiesMetadaten();
    // With no section given, the count sums all four lists; an out-of-range section counts 0.
    if (!section) {
        std::int64_t sum = 0;
        for (const auto& list : exif_) sum += static_cast<std::int64_t>(list.size());
        return sum;
    }
    auto* list = section_list(*section);
    return list ? static_cast<std::int64_t>(list->size()) : 0;
}

const ZNIPTC* PictureMetadata::IptcPos(std::int64_t position) {
    LiesMetadaten();
    return at_position(iptc_, position);
}

const ZNIPTC* PictureMetadata::IptcTag(std::int32_t tag) {
    LiesMetadaten();
    for (const auto& record : iptc_)
        if (record.tag == tag) return &record;
    return nullptr;
}

std::int64_t PictureMetadata::IptcCount() {
    LiesMetadaten();
    return static_cast<std::int64_t>(iptc_.size());
}

const ImageComment* PictureMetadata::ImageCommentPos(std::int64_t position) {
    LiesMetadaten();
    return at_position(comments_, position);
}

const ImageComment* PictureMetadata::ImageCommentItem(const std::string& key) {
    LiesMetadaten();
    for (const auto& comment : comments_)
        if (metadata_text::iequals(comment.key, key)) return &comment;
    return nullptr;
}

std::int64_t PictureMetadata::ImageCommentCount() {
    LiesMetadaten();
    return static_cast<std::int64_t>(comments_.size());
}

}  // namespace galvora
