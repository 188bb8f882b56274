/*
 * Turns the command line into a list of switches and back. CommandLine stores the trimmed text,
 * and parse walks it through next_token, a state machine over blanks, quotes, slashes and equals
 * signs that shares position_ and token_start_ with parse. Each well-formed name, "=" and value
 * lands in switches_ and replaces an earlier switch of that name in any letter case. After the
 * first malformed stretch is noted, parsing goes on. join_command_line rewrites argv-style
 * switches into the quoted form that parse reads.
 */
#include "foundation/command_arguments.h"

#include <algorithm>

#include "foundation/string_helpers.h"

namespace galvora {

namespace {

// The tokenizer reacts only to these classes, so every character but blank, quote, slash, '=' and
// code 4 is plain name or value text.
enum CharClass { kBlank, kQuote, kSlash, kEqualsSign, kOther, kEndOfText };

// Tokenizer states that are never returned as a kind.
enum State : int { kStart = 9001, kAfterSlash = 9002, kInQuotes = 9003 };

}  // namespace

void CommandArguments::CommandLine(std::string_view text) {
    command_line_ = std::string(trim_blanks(text));
    parse();
}

// Gives the kind of the next token and its text. A closing quote is dropped, while a quote after
// value text is kept, so "a""b" gives a"b. position_ stays on the character that ended the token,
// and the next call reads it again: "/Level=5" gives kName "Level" (stopping at '='), then kEquals
// (stopping at '5'), then kValue "5".
int CommandArguments::next_token(std::string& text) {
    text.clear();
    int state = kStart;
    bool first_read = true;
    for (;;) {
        // The first read looks at the current character; every further read moves on first.
        if (!first_read && position_ < command_line_.size()) ++position_;
        first_read = false;
        CharClass cls = kEndOfText;
        char c = '\0';
        if (position_ < command_line_.size()) {
            c = command_line_[position_];
            switch (c) {
                case ' ': cls = kBlank; break;
                case '"': cls = kQuote; break;
                case '/': cls = kSlash; break;
                case '=': cls = kEqualsSign; break;
                case '\x04': cls = kEndOfText; break;  // code 4 ends the text as well
                default: cls = kOther; break;
            }
        }
        // token_start_ is the first non-blank character of the token, which parse uses as the
        // start or end of a faulty stretch; at the end of the text it is the text's length.
        if (state == kStart && cls != kBlank) token_start_ = position_;
        switch (state) {
            case kStart:
                switch (cls) {
                    case kBlank: break;
                    case kQuote: state = kInQuotes; break;
                    case kSlash: state = kAfterSlash; break;
                    case kEqualsSign: state = kEquals; break;
                    case kOther: text += c; state = kValue; break;
                    case kEndOfText: return kEnd;
                }
                break;
            // Blanks between the slash and the name are skipped; a quote, slash, '=' or end right
            // after the slash is an error.
            case kAfterSlash:
                if (cls == kBlank) break;
                if (cls != kOther) return kError;
                text += c;
                state = kName;
                break;
            case kName:
                if (cls != kOther) return kName;
                text += c;
                break;
            case kValue:
                if (cls == kQuote) {
                    text += c;  // a quote after value text opens a new quoted stretch
                    state = kInQuotes;
                } else if (cls == kOther) {
                    text += c;
                } else {
                    return kValue;
                }
                break;
            case kEquals:
                return kEquals;
            // A quote still open at the end is an error; a closing quote returns to value text,
            // which may go on right after it.
            case kInQuotes:
                if (cls == kEndOfText) return kError;
                if (cls == kQuote) {
                    state = kValue;
                } else {
                    text += c;
                }
                break;
            default:
                return kError;
        }
    }
}

// Each switch takes three calls of next_token: a name, '=' and a value. A fault does not end the
// loop, because reading resumes where the tokenizer stopped.
void CommandArguments::parse() {
    error_ = false;
    faulty_word_.clear();
    switches_.clear();
    position_ = 0;
    std::string name;
    std::string token;
    for (;;) {
        const int first = next_token(name);
        if (first == kEnd) return;
        const std::size_t begin = token_start_;
        if (first != kName) {
            fault(begin, word_end(begin));
            continue;
        }
        // A name without "=" or without a value is faulty up to the switch or
        // word that follows it; one that runs into a fault of its own (a quote
        // left open) to the end of its word.
        int kind = next_token(token);
        if (kind == kEquals) {
            kind = next_token(token);
        } else if (kind != kError) {
            kind = kName;  // anything but "=": the name stands alone
        }
        if (kind != kValue) {
            // For "/Level=" the value call meets the end, so the faulty word runs to the end of
            // the text; for "/Level /Next=1" it stops where /Next begins.
            fault(begin, kind == kError ? word_end(begin) : token_start_);
            continue;
        }
        // The last repetition of a name wins, with its own letter case.
        remove(name);
        switches_.push_back(CommandArgument{name, token});
    }
}

void CommandArguments::fault(std::size_t begin, std::size_t end) {
    if (!error_) {
        end = std::max(begin, std::min(end, command_line_.size()));
        faulty_word_ = std::string(trim_blanks(std::string_view(command_line_).substr(begin, end - begin)));
    }
    error_ = true;
}

// A quote toggles the quoted state, so for /a="x y" z read from 0 the word ends at the blank
// before z.
std::size_t CommandArguments::word_end(std::size_t at) const {
    bool quoted = false;
    for (; at < command_line_.size(); ++at) {
        const char c = command_line_[at];
        if (c == '"') {
            quoted = !quoted;
        } else if (c == ' ' && !quoted) {
            break;
        }
    }
    return at;
}

std::vector<CommandArgument>::iterator CommandArguments::find(std::string_view name) {
    for (auto it = switches_.begin(); it != switches_.end(); ++it) {
        if (utf8_equal_nocase(it->key, name)) return it;
    }
    return switches_.end();
}

std::vector<CommandArgument>::const_iterator CommandArguments::find(std::string_view name) const {
    for (auto it = switches_.begin(); it != switches_.end(); ++it) {
        if (utf8_equal_nocase(it->key, name)) return it;
    }
    return switches_.end();
}

std::optional<std::string> CommandArguments::Switch(long index) const {
    if (index < 1 || index > count()) return std::nullopt;
    return switches_[static_cast<std::size_t>(index - 1)].key;
}

std::optional<std::string> CommandArguments::Argument(std::string_view name) const {
    const auto it = find(name);
    if (it == switches_.end()) return std::nullopt;
    return it->parameter;
}

void CommandArguments::remove(std::string_view name) {
    const auto it = find(name);
    if (it != switches_.end()) switches_.erase(it);
}

// A switch-form argument loses its one leading '/' or '-' or its two leading '--'; --out=a "b"
// becomes /out="a ""b""". Other arguments are copied unquoted, so a blank in them splits them for
// parse.
std::string join_command_line(const std::vector<std::string>& arguments) {
    std::string line;
    for (const std::string& argument : arguments) {
        if (!line.empty()) line += ' ';
        const auto equals = argument.find('=');
        const bool switch_form = !argument.empty() && (argument.front() == '/' || argument.front() == '-');
        if (!switch_form || equals == std::string::npos) {
            line += argument;
            continue;
        }
        std::string_view name = std::string_view(argument).substr(0, equals);
        if (name.substr(0, 2) == "--") {
            name.remove_prefix(2);
        } else {
            name.remove_prefix(1);
        }
        line += '/';
        line += name;
        // An empty value gives "", which parse reads back as an empty value.
        line += "=\"";
        for (char c : std::string_view(argument).substr(equals + 1)) {
            if (c == '"') line += '"';
            line += c;
        }
        line += '"';
    }
    return line;
}

// argv[0] is skipped, and a null entry counts as an empty argument.
std::string join_command_line(int argc, const char* const* argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i] != nullptr ? argv[i] : "");
    return join_command_line(arguments);
}

}  // namespace galvora
