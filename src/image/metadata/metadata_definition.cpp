/*
 * Reads the metadata definition file into tables of Exif tags (main, thumbnail, GPS, one per maker
 * note), focal-length factors and IPTC dataset names, and answers lookups in them. load goes
 * through the file line by line and acts on each line's first character: '*' is a comment, '#'
 * opens a section, '+' adds a definition to it, and '!' adds a value text to the last '+'
 * definition. Every failure is thrown as a LoadFailure, caught once, and turned into a Failure for
 * the caller's Reporter after the tables are cleared. One program-wide MetadataDefinition from
 * metadata_definition() holds the tables, and the free functions at the end forward to it.
 */
#include "image/metadata/metadata_definition.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <system_error>

#include "foundation/error.h"
#include "foundation/text_codec.h"
#include "image/metadata/metadata_text.h"
#include "image/metadata/picture_metadata.h"

namespace galvora {

namespace {

using metadata_text::fold_case;
using metadata_text::iequals;
using metadata_text::trim;

// The failure's title: with the error number when there is one.
MetadataDefinition::Failure failure_of(long number, std::string text_key, std::vector<std::string> text_arguments) {
    // Number 0 picks the title without a number. Any other number goes in as its only argument, so
    // 53 gives {"ErrMetadataTitleNumber", {"53"}, ...}.
    if (number == 0) return {"ErrMetadataTitle", {}, std::move(text_key), std::move(text_arguments)};
    return {"ErrMetadataTitleNumber", {std::to_string(number)}, std::move(text_key), std::move(text_arguments)};
}

// Run-time error numbers the load reports for its own failures.
constexpr long kErrMissingArgument = 9;
constexpr long kErrNotANumber = 13;
constexpr long kErrOverflow = 6;
constexpr long kErrNoDefinition = 91;
constexpr long kErrDuplicateKey = 457;
constexpr long kErrFileNotFound = 53;
constexpr long kErrFileAccess = 75;

struct CameraWord {
    std::string_view word;
    std::int32_t code;
};
// Maps the argument of a "#makernote" line to its camera code, ignoring case. A word not listed
// gives 0, which load refuses as a syntax error.
constexpr CameraWord kCameraWords[] = {
    {"asahi01", 2},   {"asahi02", 3},   {"canon01", 4},   {"casio01", 5},     {"casio02", 6},
    {"fujifilm01", 8}, {"leica01", 14},  {"minolta01", 15}, {"nikon01", 16},   {"nikon02", 17},
    {"olympus01", 18}, {"panasonic01", 19}, {"ricoh01", 21}, {"sigma01", 25},
};

// How a line of the file failed.
struct LoadFailure {
    // syntax and numbered failures are reported with the line's number and text. The two version
    // kinds are reported with only their own text key.
    enum Kind { syntax, numbered, version_unsupported, version_first } kind;
    long number = 0;
};

// Decimal, or hexadecimal after "0x" or "&H"; a leading sign is allowed.
std::int32_t parse_number(std::string_view text) {
    text = trim(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    int radix = 10;
    // The prefix counts only when something follows it, so "0x" alone stays decimal and fails as
    // not a number.
    if (text.size() > 2 && ((text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) ||
                            (text[0] == '&' && (text[1] == 'h' || text[1] == 'H')))) {
        radix = 16;
        text.remove_prefix(2);
    }
    std::int64_t value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value, radix);
    // The empty check catches a bare sign: "-" leaves nothing to parse.
    if (text.empty() || ec == std::errc::invalid_argument || ptr != text.data() + text.size())
        throw LoadFailure{LoadFailure::numbered, kErrNotANumber};
    if (ec == std::errc::result_out_of_range) throw LoadFailure{LoadFailure::numbered, kErrOverflow};
    if (negative) value = -value;
    // Values from INT32_MIN up to 0xFFFFFFFF are accepted, and those above INT32_MAX wrap through
    // uint32. So "0xFFFFFFFF" gives -1, and "-5" gives -5.
    if (value < INT32_MIN || value > 0xFFFFFFFFll) throw LoadFailure{LoadFailure::numbered, kErrOverflow};
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value & 0xFFFFFFFF));
}

double parse_factor(std::string_view text) {
    text = trim(text);
    double value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole trimmed text must be one finite number. Trailing text, infinity and NaN all fail
    // as not a number.
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(value))
        throw LoadFailure{LoadFailure::numbered, kErrNotANumber};
    return value;
}

// Empty parts are kept, so "a,,b" gives three parts and an empty text gives one empty part. The
// result therefore always has a first element.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) break;
        start = at + 1;
    }
    return parts;
}

// Without a comma, rfind gives npos and npos + 1 wraps to 0, so the whole trimmed text is
// returned. Because the name is taken after the last comma, a name can never contain a comma.
std::string after_last_comma(std::string_view text) {
    return std::string(trim(text.substr(text.rfind(',') + 1)));
}

}  // namespace

// ---- definitions --------------------------------------------------------------

void ExifTag::setze(std::int32_t t, std::int32_t position, std::string name, std::int32_t format) {
    tag = t;
    Position = position;
    bezeichnung = std::move(name);
    fmt = format;
}

ExifTagNice* ExifTag::addnice(std::int32_t value, std::string text) {
    // The first text for a value stays. A repeated value returns null, which load reports as a
    // syntax error.
    auto [it, inserted] = nice_.try_emplace(value);
    if (!inserted) return nullptr;
    it->second.setze(value, std::move(text));
    return &it->second;
}

const ExifTagNice* ExifTag::inqnice(std::int32_t value) const {
    auto it = nice_.find(value);
    return it == nice_.end() ? nullptr : &it->second;
}

// Definitions are keyed by (tag, position), and a repeated key returns null. order_ keeps file
// order for find_name. Its unique_ptrs keep the pointers in by_key_ valid while order_ grows.
ExifTag* ExifTagTable::add(std::int32_t tag, std::int32_t position, std::string name, std::int32_t format) {
    auto key = std::make_pair(tag, position);
    if (by_key_.count(key)) return nullptr;
    order_.push_back(std::make_unique<ExifTag>());
    order_.back()->setze(tag, position, std::move(name), format);
    by_key_[key] = order_.back().get();
    return order_.back().get();
}

const ExifTag* ExifTagTable::find(std::int32_t tag, std::int32_t position) const {
    auto it = by_key_.find({tag, position});
    return it == by_key_.end() ? nullptr : it->second;
}

// A linear search with case folded. It returns the tag of the first definition in file order with
// that name, or -1 when none matches.
std::int32_t ExifTagTable::find_name(std::string_view name) const {
    const std::string folded = fold_case(name);
    for (const auto& def : order_)
        if (fold_case(def->bezeichnung) == folded) return def->tag;
    return -1;
}

std::int32_t makernote_code(std::string_view camera_word) {
    for (const auto& cw : kCameraWords)
        if (iequals(cw.word, camera_word)) return cw.code;
    return 0;
}

// Keeps the text before the first '(', drops spaces and tabs, and upper-cases the rest. So "Cam 12
// (b)" gives "CAM12", which makes the lookup ignore spacing, case and the bracketed part.
std::string normalised_model(std::string_view model) {
    std::string_view head = model.substr(0, model.find('('));
    std::string out;
    for (char c : trim(head))
        if (c != ' ' && c != '\t') out.push_back(c);
    return metadata_text::upper_case(out);
}

// ---- the tables -----------------------------------------------------------------

void MetadataDefinition::clear() {
    // Empties every table and marks the definition as not loaded. load calls it at its start and
    // after a failure.
    loaded_ = false;
    main_ = {};
    thumbnail_ = {};
    gps_ = {};
    makernotes_.clear();
    focal_.clear();
    focal_index_.clear();
    iptc_.clear();
    iptc_index_.clear();
}

ExifTag* MetadataDefinition::NewExifTag(ExifTagTable& table, std::int32_t tag, std::int32_t position,
                                        std::string name, std::int32_t format) {
    return table.add(tag, position, std::move(name), format);
}

IptcTag* MetadataDefinition::NewIptcTag(std::int32_t number, std::string name) {
    // focal and IPTC entries are found through an index into their vector. A repeated number
    // returns null, which load reports as a syntax error.
    if (iptc_index_.count(number)) return nullptr;
    iptc_index_[number] = iptc_.size();
    iptc_.emplace_back();
    iptc_.back().setze(number, std::move(name));
    return &iptc_.back();
}

// The make is not used: entries are keyed by normalised model alone. A repeated model overwrites
// its factor, so the last line wins, unlike repeated Exif and IPTC keys.
void MetadataDefinition::AddFocalEquiv(std::string_view, std::string_view model, double factor) {
    std::string key = normalised_model(model);
    auto it = focal_index_.find(key);
    if (it != focal_index_.end()) {
        focal_[it->second].multiplier = factor;
        return;
    }
    focal_index_[key] = focal_.size();
    focal_.push_back(ExifFocalEquiv{key, factor});
}

double MetadataDefinition::FocalEquivFactor(std::string_view, std::string_view model) const {
    auto it = focal_index_.find(normalised_model(model));
    // 0.0 means no factor is known for the model.
    return it == focal_index_.end() ? 0.0 : focal_[it->second].multiplier;
}

// Returns the first maker note with the code. load refuses a second one, so there is at most one.
const ExifMakernote* MetadataDefinition::makernote(std::int32_t camera_code) const {
    for (const auto& note : makernotes_)
        if (note->cameraid == camera_code) return note.get();
    return nullptr;
}

// Only the maker-note section depends on camera_code. An unknown code or an unknown section gives
// null, which the callers turn into -1, "" or null.
const ExifTagTable* MetadataDefinition::section_table(std::int32_t camera_code, std::int32_t section) const {
    switch (section) {
        case kSectionMain: return &main_;
        case kSectionThumbnail: return &thumbnail_;
        case kSectionGps: return &gps_;
        case kSectionMakernote: {
            const ExifMakernote* note = makernote(camera_code);
            return note ? &note->exif_tags : nullptr;
        }
        default: return nullptr;
    }
}

std::int32_t MetadataDefinition::FindExifTag(std::int32_t camera_code, std::int32_t section,
                                             std::string_view name) const {
    // The name lookups throw when nothing is loaded. ExifTagName and ExifNiceValue do not check
    // this; they search the empty tables and return "" or null.
    if (!loaded_) throw GalvoraError(91, "FindExifTag", "Object variable not set");
    if (section < kSectionMain || section > kSectionGps)
        throw GalvoraError(5, "FindExifTag", "Invalid procedure call or argument");
    const ExifTagTable* table = section_table(camera_code, section);
    return table ? table->find_name(name) : -1;
}

std::string MetadataDefinition::ExifTagName(std::int32_t camera_code, std::int32_t section, std::int32_t tag,
                                            std::int32_t position) const {
    const ExifTag* def = ExifNiceValue(camera_code, section, tag, position);
    return def ? def->bezeichnung : std::string();
}

const ExifTag* MetadataDefinition::ExifNiceValue(std::int32_t camera_code, std::int32_t section,
                                                 std::int32_t tag, std::int32_t position) const {
    const ExifTagTable* table = section_table(camera_code, section);
    return table ? table->find(tag, position) : nullptr;
}

std::int32_t MetadataDefinition::FindIptcTagByName(std::string_view name) const {
    if (!loaded_) throw GalvoraError(91, "FindIptcTagByName", "Object variable not set");
    const std::string folded = fold_case(name);
    for (const auto& def : iptc_)
        if (fold_case(def.bezeichnung) == folded) return def.tag;
    return -1;
}

std::string MetadataDefinition::IptcTagName(std::int32_t number) const {
    auto it = iptc_index_.find(number);
    return it == iptc_index_.end() ? std::string() : iptc_[it->second].bezeichnung;
}

// ---- the file -----------------------------------------------------------------

bool MetadataDefinition::load(const std::filesystem::path& file, const Reporter& report) {
    // A second call after success returns at once without reading the file. A failed load leaves
    // loaded_ false, so a later call reads the file again.
    if (loaded_) return true;
    clear();

    std::error_code ec;
    auto lines = read_text_lines(file, ec);
    if (!lines) {
        std::error_code exists_ec;
        // A file that exists but cannot be read is reported with the access number, and a missing
        // file with the not-found number.
        long number = std::filesystem::exists(file, exists_ec) ? kErrFileAccess : kErrFileNotFound;
        report(failure_of(number, "ErrMetadataOpen", {}));
        return false;
    }

    enum class Section { none, main, thumbnail, gps, makernote, focal, iptc };
    Section section = Section::none;
    // Points at main_, thumbnail_, gps_ or the newest maker note's table, and is null in the other
    // sections. The maker notes sit behind unique_ptrs, so this pointer survives further pushes.
    ExifTagTable* table = nullptr;
    // The definition made by the last '+' line. It is null when that line repeated an existing
    // (tag, position), so a following '!' line fails.
    ExifTag* current = nullptr;
    std::string focal_make;
    bool version_read = false;
    std::size_t line_number = 0;
    std::string line;

    try {
        for (const std::string& raw : *lines) {
            ++line_number;
            line = std::string(trim(raw));
            if (line.empty()) continue;
            const char kind = line[0];
            const std::string_view rest = std::string_view(line).substr(1);
            if (kind == '*') continue;

            if (kind == '#') {
                // The keyword is the first space-separated word, case-folded. split guarantees
                // words[0] exists even for a bare "#".
                const auto words = split(trim(rest), ' ');
                const std::string keyword = fold_case(words[0]);
                const bool has_argument = words.size() > 1;
                static const char* const kKeywords[] = {"version", "main", "thumbnail", "gps",
                                                        "makernote", "focalequiv", "iptc"};
                bool known = false;
                for (const char* k : kKeywords) known = known || keyword == k;
                if (!known) throw LoadFailure{LoadFailure::syntax};
                // Every keyword other than version must come after a version line.
                if (keyword != "version" && !version_read) throw LoadFailure{LoadFailure::version_first};

                if (keyword == "version") {
                    if (!has_argument) throw LoadFailure{LoadFailure::numbered, kErrMissingArgument};
                    // Only version 2 is accepted. A version line also closes any open section, so
                    // '+' lines after it are ignored until a new section starts.
                    if (parse_number(words[1]) != 2) throw LoadFailure{LoadFailure::version_unsupported};
                    version_read = true;
                    section = Section::none;
                    table = nullptr;
                } else if (keyword == "main") {
                    section = Section::main;
                    table = &main_;
                } else if (keyword == "thumbnail") {
                    section = Section::thumbnail;
                    table = &thumbnail_;
                } else if (keyword == "gps") {
                    section = Section::gps;
                    table = &gps_;
                } else if (keyword == "makernote") {
                    if (!has_argument) throw LoadFailure{LoadFailure::numbered, kErrMissingArgument};
                    const std::int32_t code = makernote_code(words[1]);
                    if (code == 0) throw LoadFailure{LoadFailure::syntax};
                    // Each camera may have only one maker-note section.
                    if (makernote(code)) throw LoadFailure{LoadFailure::numbered, kErrDuplicateKey};
                    makernotes_.push_back(std::make_unique<ExifMakernote>());
                    makernotes_.back()->cameraid = code;
                    section = Section::makernote;
                    table = &makernotes_.back()->exif_tags;
                } else if (keyword == "focalequiv") {
                    if (!has_argument || words[1].empty())
                        throw LoadFailure{LoadFailure::numbered, kErrMissingArgument};
                    section = Section::focal;
                    table = nullptr;
                    focal_make = std::string(words[1]);
                } else {
                    section = Section::iptc;
                    table = nullptr;
                }
                continue;
            }

            if (kind != '+' && kind != '!') throw LoadFailure{LoadFailure::syntax};
            if (!version_read) throw LoadFailure{LoadFailure::version_first};

            if (kind == '+') {
                switch (section) {
                    // A '+' line outside any section is ignored.
                    case Section::none:
                        break;
                    case Section::focal: {
                        // The factor follows the last comma, so the model may contain commas:
                        // "+Cam 12, b, 1.6" gives model "Cam 12, b" and factor 1.6.
                        const std::size_t comma = rest.rfind(',');
                        if (comma == std::string_view::npos) throw LoadFailure{LoadFailure::syntax};
                        AddFocalEquiv(focal_make, trim(rest.substr(0, comma)), parse_factor(rest.substr(comma + 1)));
                        break;
                    }
                    case Section::iptc: {
                        const auto fields = split(rest, ',');
                        if (fields.size() < 2) throw LoadFailure{LoadFailure::syntax};
                        const std::int32_t number = parse_number(fields[0]);
                        // The number is the first field and the name comes after the last comma. A
                        // repeated number fails as a syntax error.
                        if (!NewIptcTag(number, after_last_comma(rest))) throw LoadFailure{LoadFailure::syntax};
                        break;
                    }
                    default: {
                        const auto fields = split(rest, ',');
                        // Tag, position and format are the first three fields and the name comes
                        // after the last comma, so "+0x10,1,2,Name" gives tag 16, position 1,
                        // format 2, name "Name". A repeated key is not an error here; it only
                        // leaves current null.
                        if (fields.size() < 4) throw LoadFailure{LoadFailure::syntax};
                        const std::int32_t tag = parse_number(fields[0]);
                        const std::int32_t position = parse_number(fields[1]);
                        const std::int32_t format = parse_number(fields[2]);
                        current = NewExifTag(*table, tag, position, after_last_comma(rest), format);
                        break;
                    }
                }
                continue;
            }

            // "!": a value text for the definition of the last "+" line.
            if (section == Section::none || section == Section::focal || section == Section::iptc) continue;
            // The value ends at the first comma; the text after it may contain further commas.
            const std::size_t comma = rest.find(',');
            if (comma == std::string_view::npos) throw LoadFailure{LoadFailure::syntax};
            const std::int32_t value = parse_number(rest.substr(0, comma));
            // The value is parsed before current is checked, so a bad number is reported before a
            // missing definition.
            if (!current) throw LoadFailure{LoadFailure::numbered, kErrNoDefinition};
            if (!current->addnice(value, std::string(trim(rest.substr(comma + 1)))))
                throw LoadFailure{LoadFailure::syntax};
        }
    } catch (const LoadFailure& failure) {
        Failure shown;
        switch (failure.kind) {
            case LoadFailure::version_unsupported: shown = failure_of(0, "ErrMetadataVersion", {}); break;
            case LoadFailure::version_first: shown = failure_of(0, "ErrMetadataVersionFirst", {}); break;
            case LoadFailure::numbered:
            case LoadFailure::syntax:
                shown = failure_of(failure.kind == LoadFailure::numbered ? failure.number : 0, "ErrMetadataRead",
                                   {std::to_string(line_number), line});
                break;
        }
        // Tables filled before the failing line are emptied, so a failed load leaves nothing
        // half-read behind.
        clear();
        report(shown);
        return false;
    }
    loaded_ = true;
    return true;
}

// ---- the program's definitions ----------------------------------------------------

MetadataDefinition& metadata_definition() {
    // Built on first use and shared by every caller in the program.
    static MetadataDefinition definitions;
    return definitions;
}

// The free functions below all work on the one program-wide definition.
bool LoadMetadataDefinition(const std::filesystem::path& file, const MetadataDefinition::Reporter& report) {
    return metadata_definition().load(file, report);
}

double FocalEquivFactor(std::string_view make, std::string_view model) {
    return metadata_definition().FocalEquivFactor(make, model);
}
std::int32_t FindExifTag(std::int32_t camera_code, std::int32_t section, std::string_view name) {
    return metadata_definition().FindExifTag(camera_code, section, name);
}
std::string ExifTagName(std::int32_t camera_code, std::int32_t section, std::int32_t tag, std::int32_t position) {
    return metadata_definition().ExifTagName(camera_code, section, tag, position);
}
const ExifTag* ExifNiceValue(std::int32_t camera_code, std::int32_t section, std::int32_t tag,
                             std::int32_t position) {
    return metadata_definition().ExifNiceValue(camera_code, section, tag, position);
}
std::int32_t FindIptcTagByName(std::string_view name) { return metadata_definition().FindIptcTagByName(name); }
std::string IptcTagName(std::int32_t number) { return metadata_definition().IptcTagName(number); }

}  // namespace galvora
