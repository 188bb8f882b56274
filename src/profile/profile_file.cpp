/*
 * Writes the profile as key=value lines and reads such lines back, then brings profiles of older
 * versions up to date. profile_text puts the table entries first, then each effect as a group of
 * lines opened by its _DESCRIPTION key, then each script module as a "!*" name line and "!+"
 * lines; ProfileReader parses the same shapes line by line, with "+" lines continuing the value
 * before them. profile_lines_einlesen turns every failure into a ProfileLineFailure with line
 * number and text. profil_lesen refuses versions before 2.09.00 and runs the version upgrades;
 * profil_speichern stamps the program version and writes the file whole.
 */
#include "profile/profile_file.h"

#include <algorithm>
#include <array>
#include <regex>
#include <filesystem>
#include <string>
#include <system_error>

#include "foundation/file_helpers.h"
#include "foundation/language.h"
#include "foundation/messages.h"
#include "foundation/program_info.h"
#include "foundation/registry.h"
#include "foundation/string_helpers.h"
#include "foundation/text_codec.h"
#include "profile/border.h"
#include "profile/image_stamp.h"
#include "profile/number_text.h"
#include "profile/picture_effect.h"
#include "profile/profile_hooks.h"
#include "profile/profile_lists.h"
#include "profile/profiles.h"
#include "profile/text_stamp.h"

namespace galvora {

namespace {

// The error numbers a line can fail with: a value that is no number, a number outside the 32-bit
// range, and an array index out of range.
constexpr long kTypeMismatch = 13;
constexpr long kOverflow = 6;
constexpr long kSubscript = 9;
constexpr const char* kCrLf = "\r\n";

// A failure inside one line; the line number and text are added by the reader.
struct ConversionFailure {
    // Thrown by the conversions, which do not know the line; profile_lines_einlesen adds number
    // and text.
    long error_number;
};

// Two steps tell a text that is no number from one that does not fit: "abc" fails with
// kTypeMismatch, "3e10" with kOverflow.
int32_t to_int32(const std::string& text) {
    double value = 0;
    if (!text_to_number(text, value)) throw ConversionFailure{kTypeMismatch};
    int32_t result = 0;
    if (!text_to_int32(text, result)) throw ConversionFailure{kOverflow};
    return result;
}

// Any finite number passes; there is no range check beyond what text_to_number does.
double to_double(const std::string& text) {
    double value = 0;
    if (!text_to_number(text, value)) throw ConversionFailure{kTypeMismatch};
    return value;
}

// Old profiles carry paths written with backslashes; POSIX paths use "/".
std::string posix_path(std::string text) {
    for (char& c : text) {
        if (c == '\\') c = '/';
    }
    return text;
}

// These four table entries hold paths and get "/" for "\" when read.
bool is_path_entry(size_t index) {
    return index == kSetClonePath || index == kSetZantoscriptFile || index == kSetDecoPool ||
           index == kSetDecoSource;
}

// ---------------------------------------------------------------- effect keys

template <class Effect>
struct IntField {
    // The key of the line together with the getter and setter of its value, so one table serves
    // reading (set_int_field) and writing (put_int_fields) in the same order.
    const char* key;
    int32_t (Effect::*get)() const;
    void (Effect::*set)(int32_t);
};

// The static_casts pick the getter and the setter among the overloads of the same member name.
#define GALVORA_INT_FIELD(Class, key, Name) \
    IntField<Class> { key, static_cast<int32_t (Class::*)() const>(&Class::Name), static_cast<void (Class::*)(int32_t)>(&Class::Name) }

// Integer lines of each group in the order the writer puts them.
const IntField<CTextStamp> kTextStampFields[] = {
    GALVORA_INT_FIELD(CTextStamp, "STAMP_TEXT_COLOR", Color),
    GALVORA_INT_FIELD(CTextStamp, "STAMP_TEXT_COLORREADABLE", ColorReadable),
    GALVORA_INT_FIELD(CTextStamp, "STAMP_TEXT_HEIGHT", Height),
    GALVORA_INT_FIELD(CTextStamp, "STAMP_TEXT_POSITION", Position),
    GALVORA_INT_FIELD(CTextStamp, "STAMP_TEXT_OFFSETX", OffsetX),
    GALVORA_INT_FIELD(CTextStamp, "STAMP_TEXT_OFFSETY", OffsetY),
    GALVORA_INT_FIELD(CTextStamp, "STAMP_TEXT_DIRECTION", Direction),
    GALVORA_INT_FIELD(CTextStamp, "STAMP_TEXT_ALIGNMENT", Alignment),
    GALVORA_INT_FIELD(CTextStamp, "STAMP_TEXT_WEIGHT", Weight),
    GALVORA_INT_FIELD(CTextStamp, "STAMP_TEXT_ITALIC", Italic),
    GALVORA_INT_FIELD(CTextStamp, "STAMP_TEXT_UNDERLINE", Underline),
    GALVORA_INT_FIELD(CTextStamp, "STAMP_TEXT_STRIKEOUT", Strikeout),
    GALVORA_INT_FIELD(CTextStamp, "STAMP_TEXT_OPACITY", Opacity),
    GALVORA_INT_FIELD(CTextStamp, "STAMP_TEXT_BACKGROUND", Background),
    GALVORA_INT_FIELD(CTextStamp, "STAMP_TEXT_BACKGROUND_COLOR", BackgroundColor),
    GALVORA_INT_FIELD(CTextStamp, "STAMP_TEXT_BACKGROUND_OPACITY", BackgroundOpacity),
    GALVORA_INT_FIELD(CTextStamp, "STAMP_TEXT_BORDER", Border),
    GALVORA_INT_FIELD(CTextStamp, "STAMP_TEXT_BORDER_COLOR", BorderColor),
    GALVORA_INT_FIELD(CTextStamp, "STAMP_TEXT_BORDER_WIDTH", BorderWidth),
};

// Written in this order after STAMP_IMAGE_DESCRIPTION and STAMP_IMAGE.
const IntField<CImageStamp> kImageStampFields[] = {
    GALVORA_INT_FIELD(CImageStamp, "STAMP_IMAGE_POSITION", Position),
    GALVORA_INT_FIELD(CImageStamp, "STAMP_IMAGE_OFFSETX", OffsetX),
    GALVORA_INT_FIELD(CImageStamp, "STAMP_IMAGE_OFFSETY", OffsetY),
    GALVORA_INT_FIELD(CImageStamp, "STAMP_IMAGE_OPACITY", deckkraft),
    GALVORA_INT_FIELD(CImageStamp, "STAMP_IMAGE_USE_TRANSPARENTCOLOR", TransparenteFarbeNutzen),
    GALVORA_INT_FIELD(CImageStamp, "STAMP_IMAGE_TRANSPARENTCOLOR", TransparenteFarbe),
    GALVORA_INT_FIELD(CImageStamp, "STAMP_IMAGE_COLORTOLERANCE", TransparenzFarbtoleranz),
    GALVORA_INT_FIELD(CImageStamp, "STAMP_IMAGE_STRETCH", Strecken),
};

// BORDER_IMAGE_NAME (text) stands between BORDER_COLOR_FROM_IMAGE and
// BORDER_IMAGE_ARRANGEMENT; the writer puts it there.
const IntField<CBorder> kBorderFields[] = {
    GALVORA_INT_FIELD(CBorder, "BORDER_TYPE", RahmenArt),
    GALVORA_INT_FIELD(CBorder, "BORDER_INSIDETYPE", InnenrahmenArt),
    GALVORA_INT_FIELD(CBorder, "BORDER_POSITION", Position),
    GALVORA_INT_FIELD(CBorder, "BORDER_OFFSET_TOP", OffsetOben),
    GALVORA_INT_FIELD(CBorder, "BORDER_OFFSET_RIGHT", OffsetRechts),
    GALVORA_INT_FIELD(CBorder, "BORDER_OFFSET_BOTTOM", OffsetUnten),
    GALVORA_INT_FIELD(CBorder, "BORDER_OFFSET_LEFT", OffsetLinks),
    GALVORA_INT_FIELD(CBorder, "BORDER_COLOR", Farbe),
    GALVORA_INT_FIELD(CBorder, "BORDER_WIDTH", Breite),
    GALVORA_INT_FIELD(CBorder, "BORDER_OPACITY", deckkraft),
    GALVORA_INT_FIELD(CBorder, "BORDER_COLOR_FROM_IMAGE", FarbePassend),
    GALVORA_INT_FIELD(CBorder, "BORDER_IMAGE_ARRANGEMENT", Bildverteilung),
};

#undef GALVORA_INT_FIELD

// Finds the field by exact key; false when none has it, and the caller then ignores the line. A
// value that is no number throws from to_int32 and fails the line.
template <class Effect, size_t N>
bool set_int_field(const IntField<Effect> (&fields)[N], Effect& effect, const std::string& key,
                   const std::string& value) {
    for (const auto& field : fields) {
        if (key == field.key) {
            (effect.*field.set)(to_int32(value));
            return true;
        }
    }
    return false;
}

// Each is followed by two digits, 01 to 10, for the picture effect's arrays.
constexpr std::string_view kLongPrefix = "IMAGE_EFFECT_LONGVALUE_";
constexpr std::string_view kDoublePrefix = "IMAGE_EFFECT_DOUBLEVALUE_";

// two_digits(3) is "03", two_digits(10) is "10".
std::string two_digits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// ---------------------------------------------------------------- writing

// A value spread over continuation lines: every line break is followed by the
// marker. A lone CR or LF becomes CR LF first, since every one of them ends a
// line when the file is read.
std::string with_continuations(std::string_view value, std::string_view marker) {
    // For example "a\nb" with marker "+" becomes "a\r\n+b", and the reader then takes "+b" as a
    // continuation of the same value.
    std::string out;
    out.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        char c = value[i];
        if (c == '\r' || c == '\n') {
            // A CR LF pair is one line break, so it yields one continuation, not two.
            if (c == '\r' && i + 1 < value.size() && value[i + 1] == '\n') ++i;
            out += kCrLf;
            out += marker;
        } else {
            out += c;
        }
    }
    return out;
}

// A value that must stay on one line (descriptions, fonts, picture names):
// a line break in it would start a line of its own when read back.
std::string single_line(std::string_view value) {
    // For example "a\r\nb" becomes "a  b": each break character turns into a blank.
    std::string out(value);
    for (char& c : out) {
        if (c == '\r' || c == '\n') c = ' ';
    }
    return out;
}

// Every line ends in CR LF, whatever the platform.
void put_line(std::string& out, std::string_view key, std::string_view value) {
    out += key;
    out += '=';
    out += value;
    out += kCrLf;
}

void put_int(std::string& out, std::string_view key, int32_t value) { put_line(out, key, std::to_string(value)); }

template <class Effect, size_t N>
void put_int_fields(std::string& out, const IntField<Effect> (&fields)[N], const Effect& effect) {
    for (const auto& field : fields) put_int(out, field.key, (effect.*field.get)());
}

// With `as_stored` false, the lines of each effect's description and of the
// file name of its picture stay empty: what the effect does to a clone.
void put_effect(std::string& out, const CCloneEffekt& effect, bool as_stored = true) {
    // effekte_wirkung passes false, so descriptions and picture names drop out of its text while
    // text, font and every number remain.
    const auto description = [&](const CCloneEffekt& e) { return as_stored ? single_line(e.Description()) : ""; };
    const auto picture = [&](const std::string& name) { return as_stored ? single_line(name) : ""; };
    switch (effect.art()) {
        case CCloneEffekt::Art::TextStamp: {
            const auto& s = static_cast<const CTextStamp&>(effect);
            put_line(out, "STAMP_TEXT_DESCRIPTION", description(s));
            put_line(out, "STAMP_TEXT", with_continuations(s.Text(), "+"));
            // The font goes through single_line as well; the stamp's text is the only effect value
            // with continuation lines.
            put_line(out, "STAMP_TEXT_FONT", single_line(s.Font()));
            put_int_fields(out, kTextStampFields, s);
            break;
        }
        case CCloneEffekt::Art::ImageStamp: {
            const auto& s = static_cast<const CImageStamp&>(effect);
            put_line(out, "STAMP_IMAGE_DESCRIPTION", description(s));
            put_line(out, "STAMP_IMAGE", picture(s.Name()));
            put_int_fields(out, kImageStampFields, s);
            break;
        }
        case CCloneEffekt::Art::Border: {
            const auto& b = static_cast<const CBorder&>(effect);
            put_line(out, "BORDER_DESCRIPTION", description(b));
            for (const auto& field : kBorderFields) {
                // The picture name goes in just before BORDER_IMAGE_ARRANGEMENT, the place
                // kBorderFields describes.
                if (std::string_view(field.key) == "BORDER_IMAGE_ARRANGEMENT") {
                    put_line(out, "BORDER_IMAGE_NAME", picture(b.Bildname()));
                }
                put_int(out, field.key, (b.*field.get)());
            }
            break;
        }
        case CCloneEffekt::Art::BildEffekt: {
            const auto& e = static_cast<const CBildEffekt&>(effect);
            put_line(out, "IMAGE_EFFECT_DESCRIPTION", description(e));
            put_int(out, "IMAGE_EFFECT_TYPE", e.Bildeffektart());
            // Indices 1 to 10 of both arrays; the reader accepts index 0 to 10.
            for (int i = 1; i <= 10; ++i) put_int(out, std::string(kLongPrefix) + two_digits(i), e.LongArray(i));
            for (int i = 1; i <= 10; ++i) {
                // Doubles go through number_to_text so text_to_number reads them back.
                put_line(out, std::string(kDoublePrefix) + two_digits(i), number_to_text(e.DoubleArray(i)));
            }
            break;
        }
    }
}

// ---------------------------------------------------------------- reading

class ProfileReader {
public:
    // Assumes the table has at most kProfileEntryCount entries, the size of upper_keys_; the keys
    // are upper-cased once so each line compares without case. origins_ gets one slot per entry.
    ProfileReader(Profiltabelle& table, CCloneEffekte& effects, ZNModule& modules)
        : table_(table), effects_(effects), modules_(modules), origins_(table.size()) {
        for (size_t i = 0; i < table.size(); ++i) upper_keys_[i] = utf8_to_upper(table[i].key);
    }

    // The line where each entry got its value, once every line is read.
    ProfileEntryOrigins take_origins() { return std::move(origins_); }

    // Only leading spaces are skipped, not tabs; "*" starts a comment line, and a line that fits
    // no form and has no "=" is ignored.
    void line(std::string_view raw, long number) {
        number_ = number;
        raw_ = raw;
        size_t start = raw.find_first_not_of(' ');
        // A blank line leaves last_index_ and the current effect as they are, so a "+" line after
        // it still continues the same value.
        if (start == std::string_view::npos) return;
        std::string_view text = raw.substr(start);
        if (text[0] == '*') return;
        if (text[0] == '+') {
            continuation(text.substr(1));
        } else if (text.starts_with("!*")) {
            std::string name(trim_blanks(text).substr(2));
            // The module starts with empty text in the not-compiled state; the "!+" lines after it
            // go to it through module_.
            module_.start(modules_.add(name, "", kModuleNotCompiled));
        } else if (text.starts_with("!+")) {
            module_.line(text.substr(2));
        } else if (size_t eq = text.find('='); eq != std::string_view::npos) {
            // The key is trimmed and upper-cased; the value is everything after the first "=",
            // blanks included.
            setting(utf8_to_upper(trim_blanks(text.substr(0, eq))), std::string(text.substr(eq + 1)));
        }
    }

private:
    // Continues the table value set last, else the text of the current text stamp; after a line of
    // any other effect the continuation is dropped.
    void continuation(std::string_view rest) {
        if (last_index_ >= 0) {
            auto& value = table_[static_cast<size_t>(last_index_)].value;
            value += kCrLf;
            value += rest;
        } else if (auto* stamp = dynamic_cast<CTextStamp*>(effect_.get())) {
            stamp->Text(stamp->Text() + kCrLf + std::string(rest));
        }
    }

    // Table keys win over the effect prefixes; a key that comes twice takes the later value and
    // origin. last_index_ becomes -1 first, so an effect line ends the continuation of a table
    // value.
    void setting(const std::string& key, const std::string& value) {
        last_index_ = -1;
        for (size_t i = 0; i < table_.size(); ++i) {
            if (upper_keys_[i] == key) {
                table_[i].value = is_path_entry(i) ? posix_path(value) : value;
                last_index_ = static_cast<int>(i);
                origins_[i] = {number_, std::string(raw_)};
                return;
            }
        }
        // A key that is neither a table key nor of an effect group is ignored.
        if (key.starts_with("STAMP_TEXT")) {
            text_stamp(key, value);
        } else if (key.starts_with("STAMP_IMAGE")) {
            image_stamp(key, value);
        } else if (key.starts_with("BORDER")) {
            border(key, value);
        } else if (key.starts_with("IMAGE_EFFECT")) {
            picture_effect(key, value);
        } else if (key == "ENUM_PIC_POST_PIC") {
            // This key has no table entry of its own; its value, origin and continuations go to
            // kSetHtmlPicPostpic.
            table_[kSetHtmlPicPostpic].value = value;
            last_index_ = kSetHtmlPicPostpic;
            origins_[kSetHtmlPicPostpic] = {number_, std::string(raw_)};
        }
    }

    // A _DESCRIPTION key opens a new effect of that type, adds it to the list and makes it
    // current; null then tells the caller that the line is done. Any other key gets the current
    // effect only when it is of this type, so a key of one group after another group's description
    // is ignored.
    template <class Effect>
    Effect* start_or_current(const std::string& key, const std::string& value) {
        if (key.ends_with("_DESCRIPTION")) {
            auto effect = std::make_shared<Effect>();
            effects_.add(effect);
            effect_ = effect;
            effect->Description(value);
            return nullptr;
        }
        return dynamic_cast<Effect*>(effect_.get());
    }

    void text_stamp(const std::string& key, const std::string& value) {
        auto* s = start_or_current<CTextStamp>(key, value);
        if (s == nullptr) return;
        if (key == "STAMP_TEXT") {
            s->Text(value);
        } else if (key == "STAMP_TEXT_FONT") {
            s->Font(value);
        } else {
            set_int_field(kTextStampFields, *s, key, value);
        }
    }

    void image_stamp(const std::string& key, const std::string& value) {
        auto* s = start_or_current<CImageStamp>(key, value);
        if (s == nullptr) return;
        if (key == "STAMP_IMAGE") {
            // Setting the name of an image stamp loads its picture, so the picture is read while
            // the profile is read.
            s->Name(posix_path(value));
        } else {
            set_int_field(kImageStampFields, *s, key, value);
        }
    }

    void border(const std::string& key, const std::string& value) {
        auto* b = start_or_current<CBorder>(key, value);
        if (b == nullptr) return;
        if (key == "BORDER_IMAGE_NAME") {
            b->Bildname(posix_path(value));
        } else {
            set_int_field(kBorderFields, *b, key, value);
        }
    }

    void picture_effect(const std::string& key, const std::string& value) {
        auto* e = start_or_current<CBildEffekt>(key, value);
        if (e == nullptr) return;
        if (key == "IMAGE_EFFECT_TYPE") {
            e->Bildeffektart(to_int32(value));
        } else if (key.starts_with(kLongPrefix)) {
            // The digits after the prefix give the index; element checks it.
            e->LongArray(element(key.substr(kLongPrefix.size())), to_int32(value));
        } else if (key.starts_with(kDoublePrefix)) {
            e->DoubleArray(element(key.substr(kDoublePrefix.size())), to_double(value));
        }
    }

    // "05" gives 5; "11" fails with kSubscript, "x" with kTypeMismatch.
    static int element(const std::string& digits) {
        int32_t n = to_int32(digits);
        if (n < 0 || n > 10) throw ConversionFailure{kSubscript};
        return n;
    }

    Profiltabelle& table_;
    std::array<std::string, kProfileEntryCount> upper_keys_;
    CCloneEffekte& effects_;
    ZNModule& modules_;
    ProfileEntryOrigins origins_;
    long number_ = 0;
    std::string_view raw_;
    int last_index_ = 0;
    // The effect opened by the latest _DESCRIPTION line; the effect keys after it go to it.
    std::shared_ptr<CCloneEffekt> effect_;
    ModuleTextLines module_;
};

// ---------------------------------------------------------------- upgrades

const char* const kMetaLines =
    "<meta name=\"generator\" content=\"Galvora\">\r\n<meta name=\"keywords\" content=\"Galvora\">";

// Reads table values by Setting for the upgrades; a value that is no number fails the read with
// the line it came from.
class Upgrader {
public:
    Upgrader(Profiltabelle& table, const ProfileEntryOrigins& origins) : table_(table), origins_(origins) {}

    std::string& at(Setting index) { return table_[index].value; }

    // A value that is no number fails the read at the line it came from.
    double number(Setting index) {
        double value = 0;
        if (!text_to_number(at(index), value)) {
            const auto i = static_cast<size_t>(index);
            if (i < origins_.size() && origins_[i].line_number > 0)
                throw ProfileLineFailure{kTypeMismatch, origins_[i].line_number, origins_[i].line};
            throw ProfileLineFailure{kTypeMismatch, 0, table_[index].key + "=" + at(index)};
        }
        return value;
    }

    // "1", "1.0" and "1,0" all count as one.
    bool equals_one(Setting index) { return number(index) == 1; }

    // For example "0" becomes "1"; a value that is no number fails the read.
    void increment(Setting index) { at(index) = number_to_text(number(index) + 1); }

private:
    Profiltabelle& table_;
    const ProfileEntryOrigins& origins_;
};

// Old word codes become their numbers, regardless of case: "datum" gives "2". A number stays as it
// is; anything else becomes "1", so "foo" gives "1".
void map_sort_code(std::string& value, std::initializer_list<std::pair<const char*, const char*>> codes) {
    const std::string upper = utf8_to_upper(value);
    for (const auto& [code, number] : codes) {
        if (upper == code) {
            value = number;
            return;
        }
    }
    double ignored = 0;
    if (!text_to_number(value, ignored)) value = "1";
}

// "down" gives "1" and "up" gives "0", regardless of case; any other value stays.
void map_direction(std::string& value) {
    const std::string upper = utf8_to_upper(value);
    if (upper == "DOWN") value = "1";
    else if (upper == "UP") value = "0";
}

}  // namespace

// Entries with an empty key are not written. The order (entries, effects, modules) is the one
// ProfileReader reads back; a module's whole content follows "!+", each of its line breaks
// followed by "!+" again.
std::string profile_text(const Profiltabelle& table, const CCloneEffekte& effects, const ZNModule& modules) {
    std::string out;
    for (const auto& entry : table) {
        if (entry.key.empty()) continue;
        put_line(out, entry.key, with_continuations(entry.value, "+"));
    }
    for (const auto& effect : effects) put_effect(out, *effect);
    for (const auto& module : modules) {
        out += "!*";
        out += single_line(module->Name());
        out += kCrLf;
        out += "!+";
        out += with_continuations(module->inhalt(), "!+");
        out += kCrLf;
    }
    return out;
}

// What the effects do without their descriptions and picture names, in the same line form as the
// profile.
std::string effekte_wirkung(const CCloneEffekte& effects) {
    std::string out;
    for (const auto& effect : effects) put_effect(out, *effect, false);
    return out;
}

// Lines count from 1; both kinds of failures carry the number and text of the line, and any other
// exception passes through as it is.
ProfileEntryOrigins profile_lines_einlesen(const std::vector<std::string>& lines, Profiltabelle& table,
                                           CCloneEffekte& effects, ZNModule& modules) {
    ProfileReader reader(table, effects, modules);
    long number = 0;
    for (const auto& line : lines) {
        ++number;
        try {
            reader.line(line, number);
        } catch (const ConversionFailure& f) {
            throw ProfileLineFailure{f.error_number, number, line};
        } catch (const GalvoraError& e) {
            throw ProfileLineFailure{e.number(), number, line};
        }
    }
    return reader.take_origins();
}

namespace {

// A profile an older Galvora saved holds texts written for thumbnail pages'
// first and last references, and the index and start pages' index_ref,
// given encoded, and for the decimal degrees of a GPS coordinate given
// signed; brought up to date on reading, it keeps links that reach their
// pages and its map links in the right half of the globe.

// The first version whose profiles are written for those plain references
// and unsigned degrees; a profile it or a later one saved is read as it
// stands, whatever its links and its place helper say.
constexpr const char* kVersionPlainReferences = "2.11.03";

// The templates of the thumbnail pages, where first_ref, last_ref,
// first_path_ref and last_path_ref are given plain.
constexpr Setting kThumbnailPageTemplates[] = {
    kSetHtmlHead,          kSetHtmlTitle,          kSetHtmlBody,           kSetHtmlPostBody,
    kSetHtmlThumbPrevPrev, kSetHtmlFirst,          kSetHtmlPathFirst,      kSetHtmlPrev,
    kSetHtmlUp,            kSetHtmlNext,           kSetHtmlPathLast,       kSetHtmlLast,
    kSetHtmlThumbNextNext, kSetHtmlPreTable,       kSetHtmlThumbTableOpen, kSetHtmlTableTag,
    kSetHtmlThumbTrOpen,   kSetHtmlThumbTdOpen,    kSetHtmlThumbTdTag,     kSetHtmlThumbPicTag,
    kSetHtmlThumbTdClose,  kSetHtmlThumbTrClose,   kSetHtmlThumbTableClose, kSetHtmlPostTable,
    kSetHtmlThumbFooter};
// The four references encoded in the thumbnail templates, each as "{name}".
const char* const kThumbnailReferences[] = {"first_ref", "last_ref", "first_path_ref", "last_path_ref"};

// The templates of the index and start pages, where index_ref is given plain.
constexpr Setting kIndexPageTemplates[] = {
    kSetHtmlIndexHead,     kSetHtmlIndexTitle,   kSetHtmlIndexBodyTag,    kSetHtmlIndexPostbody,
    kSetHtmlIndexPreTable, kSetHtmlIndexTableOpen, kSetHtmlIndexTrOpen,   kSetHtmlIndexTdOpen,
    kSetHtmlIndexEntry,    kSetHtmlIndexGroup,   kSetHtmlIndexTdClose,    kSetHtmlIndexTrClose,
    kSetHtmlIndexTableClose, kSetHtmlIndexPostTable, kSetHtmlIndexPostPostTable, kSetHtmlIndexFooter,
    kSetHtmlFrameHead,     kSetHtmlFrameTitle,   kSetHtmlFrameContent};

// True when text[at] stands in the address of a link: inside a tag, in the
// value of its href or src attribute (quoted or not).
bool in_address(const std::string& text, size_t at) {
    // Looks back to the nearest "<"; a ">" between it and the position means the position stands
    // outside a tag.
    const size_t open = text.rfind('<', at);
    if (open == std::string::npos) return false;
    const std::string tag = text.substr(open, at - open);
    if (tag.find('>') != std::string::npos) return false;
    // Built once. The attribute name must follow a blank or "<" and its value must still be open
    // at the position: '<a href="p_{first_ref}' matches, '<a title="{first_ref}"' does not.
    static const std::regex address(R"([\s<](href|src)\s*=\s*("[^"]*|'[^']*|[^\s"'>]*)$)", std::regex::icase);
    return std::regex_search(tag, address);
}

// Writes a reference inserted as it stands ("{name}") into a link's address
// through urlencode; what the page shows of it elsewhere stays as it is.
void encode_in_addresses(std::string& text, const std::string& name) {
    // For example '<a href="{first_ref}">{first_ref}</a>' becomes '<a
    // href="{urlencode(first_ref)}">{first_ref}</a>'.
    const std::string plain = "{" + name + "}";
    const std::string encoded = "{urlencode(" + name + ")}";
    for (size_t at = text.find(plain); at != std::string::npos; at = text.find(plain, at + 1)) {
        if (!in_address(text, at)) continue;
        text.replace(at, plain.size(), encoded);
        // Moves past the inserted text, with the loop's +1, so the search resumes after it.
        at += encoded.size() - 1;
    }
}

// The place helper of the shipped profiles: where it takes the degrees
// without signing them, the lines that sign them by their hemisphere follow.
const char* const kUnsignedDegrees =
    "  x = exifnice(tag, 0, 2, @GPS);\r\n"
    "  if (type(x) != @DOUBLE) return \"\";\r\n";
// Inserted right after kUnsignedDegrees: they read the hemisphere letter from tag - 1 and negate x
// for "s" or "w".
const char* const kSigningLines =
    "  r = \"\";\r\n"
    "  if (has_gps(tag - 1)) r = exif(tag - 1, @GPS);\r\n"
    "  if (type(r) != @STRING) r = \"\";\r\n"
    "  r = lower(mid(trim(r), 1, 1));\r\n"
    "  if (r == \"s\" || r == \"w\") x = -x;\r\n";

// One part of a version as it was written, without the blanks around it.
std::string_view versionsteil(std::string_view version, size_t& at) {
    // The part runs to the next dot or the end; after the last part `at` is size + 1, which
    // version_vor takes as no part left.
    const size_t dot = std::min(version.find('.', at), version.size());
    std::string_view part = version.substr(at, dot - at);
    at = dot + 1;
    while (!part.empty() && (part.front() == ' ' || part.front() == '\t')) part.remove_prefix(1);
    while (!part.empty() && (part.back() == ' ' || part.back() == '\t')) part.remove_suffix(1);
    return part;
}

}  // namespace

// Compares part by part; a missing part counts as "0", so "2.10" equals "2.10.00". Parts of digits
// only compare by value ("2.9" equals "2.09"), any other parts as strings. For example "2.9.10"
// against "2.10.00": 2 equals 2, then "9" is shorter than "10", so true. An empty version gives ""
// against "2", and "" is smaller: it is before every version.
bool version_vor(std::string_view version, std::string_view than) {
    size_t at = 0, than_at = 0;
    // Runs while either version still has a part; each call of versionsteil moves past one part.
    while (at <= version.size() || than_at <= than.size()) {
        std::string_view a = at <= version.size() ? versionsteil(version, at) : "0";
        std::string_view b = than_at <= than.size() ? versionsteil(than, than_at) : "0";
        const auto digits = [](std::string_view part) {
            return !part.empty() && std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
        };
        if (digits(a) && digits(b)) {
            // As numbers of any length: without their leading zeros, the
            // shorter is the smaller.
            a.remove_prefix(std::min(a.find_first_not_of('0'), a.size()));
            b.remove_prefix(std::min(b.find_first_not_of('0'), b.size()));
            if (a.size() != b.size()) return a.size() < b.size();
        }
        if (a != b) return a < b;
    }
    return false;
}

// Run by profil_lesen only for profiles before kVersionPlainReferences.
void upgrade_program_texts(Profiltabelle& table, ZNModule& modules) {
    for (Setting index : kThumbnailPageTemplates)
        for (const char* name : kThumbnailReferences) encode_in_addresses(table[index].value, name);
    for (Setting index : kIndexPageTemplates) encode_in_addresses(table[index].value, "index_ref");
    // The helper as shipped or changed by the user, as long as its function
    // does not sign the degrees already.
    for (const auto& module : modules) {
        std::string text = module->inhalt();
        bool changed = false;
        // Each occurrence of the lines is handled; the check up to the next "\r\n}" skips a helper
        // whose function already negates x, so reading the same helper again does not add the
        // lines twice.
        for (size_t at = text.find(kUnsignedDegrees); at != std::string::npos;
             at = text.find(kUnsignedDegrees, at + 1)) {
            const size_t after = at + std::string_view(kUnsignedDegrees).size();
            const size_t end = std::min(text.find("\r\n}", after), text.size());
            if (text.substr(after, end - after).find("x = -x") != std::string::npos) continue;
            text.insert(after, kSigningLines);
            changed = true;
        }
        if (changed) module->inhalt(text);
    }
}

// Each step applies to a profile older than its version, in version order, so a profile before
// 2.09.02 gets every step. The sort codes and directions are mapped on every read.
void profil_aktualisieren(Profiltabelle& table, const std::string& version, const ProfileEntryOrigins& origins) {
    Upgrader u(table, origins);
    if (version_vor(version, "2.09.02")) {
        u.at(kSetHtmlIndexTableOpen) = "<table " + u.at(kSetHtmlIndexTable) + ">" + kCrLf;
        u.at(kSetHtmlIndexTdOpen) = "<td " + u.at(kSetHtmlIndexTdTag) + ">";
        u.at(kSetHtmlThumbTableOpen) = "<table " + u.at(kSetHtmlTableTag) + ">" + kCrLf;
        u.at(kSetHtmlThumbTdOpen) = "<td " + u.at(kSetHtmlThumbTdTag) + ">";
    }
    if (version_vor(version, "2.09.05")) {
        // Joined with "/" only when a pool is set; for example pool "deco" and source "spring"
        // give "deco/spring".
        if (!u.at(kSetDecoPool).empty()) u.at(kSetDecoSource) = u.at(kSetDecoPool) + "/" + u.at(kSetDecoSource);
        if (u.equals_one(kSetCloneCopy)) {
            u.at(kSetCloneConvert) = "False";
            u.at(kSetCloneSelectedSide) = "0";
        }
    }
    if (version_vor(version, "2.09.08")) {
        for (Setting index : {kSetHtmlFrameHead, kSetHtmlIndexHead, kSetHtmlHead, kSetHtmlPicHead}) {
            std::string& head = u.at(index);
            // The meta lines go in front of each head, with CR LF before the old head when there
            // is one.
            head = head.empty() ? std::string(kMetaLines) : kMetaLines + std::string(kCrLf) + head;
        }
    }
    if (version_vor(version, "2.10.00")) {
        if (u.equals_one(kSetCloneCopy)) u.at(kSetCloneConvert) = "0";
        // The selected sides move up by one, "2" becoming "3"; the following line then sets the
        // clone side to 0 when the original size is chosen.
        u.increment(kSetCloneSelectedSide);
        u.increment(kSetThumbSelectedSide);
        if (u.equals_one(kSetCloneSizeOriginal)) u.at(kSetCloneSelectedSide) = "0";
    }
    map_sort_code(u.at(kSetDirSort), {{"NAME", "1"}, {"DATUM", "2"}, {"ZUFALL", "5"}, {"ANZAHL", "6"}});
    map_sort_code(u.at(kSetThumbSortierung), {{"KEINE", "0"},
                                              {"NAME", "1"},
                                              {"DATUM", "2"},
                                              {"BYTES", "3"},
                                              {"DIMENSION", "4"},
                                              {"ZUFALL", "5"},
                                              {"ANZAHL", "6"},
                                              {"NUMNAME", "7"}});
    map_direction(u.at(kSetDirSortdirection));
    map_direction(u.at(kSetThumbSortierrichtung));
}

// ---------------------------------------------------------------- file operations

std::string profildatei(std::string_view folder, std::string_view name) {
    // For example folder "p" and name "trip" give "p/trip.qvp".
    return (std::filesystem::path(folder) / (std::string(name) + ".qvp")).string();
}

// Returns 1 on success and 2 after a message; the built-in profile, or none, is never saved.
int profil_speichern() {
    auto profile = aktuelles_profil();
    const std::string& title = profil_titel_speichern();
    if (!profile || profile->art() == kProfileDefault) {
        meldung(title, MB_ICON_EXCLAMATION, "ErrProfileDefaultReadonly");
        return 2;
    }
    // The folder must exist: saving makes no folder, not even when none is
    // set (the main window sets and makes the default one at its start).
    const std::string folder = benutzerprofilordner();
    std::error_code ec;
    if (folder.empty() || !std::filesystem::is_directory(folder, ec)) {
        meldung(title, MB_ICON_EXCLAMATION, "ErrUserProfileDirNotExist", {folder});
        return 2;
    }
    const std::string file = profildatei(folder, profile->Name());

    const std::string version = programmversion();
    // Both tables get the program version; the text is built from the loaded table and so carries
    // it.
    Profileinstellungen()[kSetVersion].value = version;
    geladene_Profileinstellungen()[kSetVersion].value = version;

    // The file is written beside the old one and renamed into place, so a
    // failed write leaves the previous profile untouched.
    const std::string text = profile_text(geladene_Profileinstellungen(), WorkingCloneEffects(), LoadedProfileModules());
    bool failed_writing = false;
    if (!write_file_atomic(file, text, ec, &failed_writing)) {
        const long number = error_number_from_system(ec);
        meldung(title, MB_ICON_EXCLAMATION, failed_writing ? "ErrProfileFileWrite" : "ErrProfileFileCreate",
                {std::to_string(number), file});
        return 2;
    }

    // The changed flags are reset only after the file is written.
    profil_ungespeichert = false;
    profil_geaendert = false;
    LoadedProfileModules().verändert_reset();
    ProfileModules().verändert_reset();

    registry_schreiben("LastSession", "profile", utf8_to_lower(profile->Name()));
    // From here the profile counts as a user profile in the folder it was saved to.
    profile->path(folder);
    profile->art(kProfileUser);
    return 1;
}

namespace {

// What the built-in profile said it is for when it was last read or
// translated.
std::string& standardbeschreibung() {
    // A function-local static; empty until profil_lesen reads the built-in profile.
    static std::string text;
    return text;
}

}  // namespace

// On every failure the message comes first and profil_laden(nullptr) follows, and nothing after it
// runs.
void profil_lesen() {
    profil_schluessel_definieren();
    auto profile = aktuelles_profil();
    auto& table = geladene_Profileinstellungen();
    if (!profile || profile->art() == kProfileDefault) {
        table[kSetVersion].value = programmversion();
        // The built-in profile says what it is for, in the window's language.
        table[kSetKommentar].value = standardbeschreibung() = inq("Global", "ProfileDefaultDescription");
    } else {
        const std::string file = profildatei(profile->path(), profile->Name());
        const std::string& title = profil_titel_laden();
        std::error_code ec;
        auto lines = read_text_lines(file, ec);
        if (!lines) {
            meldung(title, MB_ICON_EXCLAMATION, "ErrProfileFileOpen",
                    {std::to_string(error_number_from_system(ec)), file});
            profil_laden(nullptr);
            return;
        }
        try {
            const ProfileEntryOrigins origins =
                profile_lines_einlesen(*lines, table, LoadedCloneEffects(), LoadedProfileModules());
            const std::string version = table[kSetVersion].value;
            if (version_vor(version, "2.09.00")) {
                meldung(title, MB_ICON_EXCLAMATION, "ErrProfileVersion", {version, file});
                profil_laden(nullptr);
                return;
            }
            profil_aktualisieren(table, version, origins);
            // Only profiles before kVersionPlainReferences get their templates and helpers
            // rewritten; later ones are read as they stand.
            if (version_vor(version, kVersionPlainReferences)) upgrade_program_texts(table, LoadedProfileModules());
        } catch (const ProfileLineFailure& f) {
            meldung(title, MB_ICON_EXCLAMATION, "ErrProfileFileRead",
                    {std::to_string(f.error_number), file, std::to_string(f.line_number), f.line});
            profil_laden(nullptr);
            return;
        }
    }
    // kSetJp2 is "0" after every read, whatever the file said.
    table[kSetJp2].value = "0";

    const auto& hooks = profile_hooks();
    if (hooks.show_current_profile) {
        hooks.show_current_profile(product_name() + " - " + (profile ? profile->Name() : std::string()));
    }

    profil_ungespeichert = false;
    profil_geaendert = false;
    LoadedProfileModules().verändert_reset();
    ProfileModules().verändert_reset();
    LoadedCloneEffects().verändert_reset();

    if (profile) {
        const std::string last = registry_lesen("ProfilesLastData", profile->Name(), "");
        // Keeps the stored value only up to its first "|"; a value without "|" stays as it is.
        if (size_t bar = last.find('|'); bar != std::string::npos) {
            registry_schreiben("ProfilesLastData", profile->Name(), last.substr(0, bar));
        }
    }
}

// Only for the built-in profile or none; the description changes only where it still equals the
// old text, so a changed one stays. Nothing happens before the built-in profile was read or when
// the text is unchanged.
void standardbeschreibung_uebersetzen() {
    const auto profile = aktuelles_profil();
    if (profile && profile->art() != kProfileDefault) return;
    const std::string before = standardbeschreibung();
    const std::string now = inq("Global", "ProfileDefaultDescription");
    if (before.empty() || before == now) return;
    for (Profiltabelle* table : {&geladene_Profileinstellungen(), &Profileinstellungen()}) {
        std::string& description = (*table)[kSetKommentar].value;
        if (description == before) description = now;
    }
    standardbeschreibung() = now;
}

}  // namespace galvora
