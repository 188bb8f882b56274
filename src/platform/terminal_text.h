#pragma once
// Text bound for a terminal or the plain-text log often carries names from a
// picture tree or a profile. A control character in such a name would move
// the terminal's cursor, clear its screen or start a forged line; here every
// control character but the line breaks of the text itself is shown as a
// visible escape instead: ESC as "\x1b", a C1 control as "\u009b". So are
// the characters that turn the order a terminal shows text in (the
// bidirectional embeddings, overrides and isolates, "\u202e"), which would let
// a name read as another.
//
// A name (of a file, a folder, a page, a value of a profile) never brings a
// line break of its own into what is printed: within a name a line feed shows
// as "\x0a" and a carriage return as "\x0d", so every line the program
// prints, on stdout, on stderr and in the log, is a line of its own.
#include <iosfwd>
#include <string>
#include <string_view>

namespace galvora {

// The text with its control characters escaped. Line feeds and CR LF pairs
// stay; a lone CR, which would send the cursor back over the line, is
// escaped. Applying it twice changes nothing more.
std::string steuerzeichen_maskiert(std::string_view text);

// A name, or a text that stands on one line (a line of the log), as it is
// printed: every control character escaped, line feeds and carriage returns
// too. Applying it twice, or steuerzeichen_maskiert after it, changes
// nothing more.
std::string einzeilig_maskiert(std::string_view text);

// The one way the program's texts reach stdout and stderr: `text` written to
// `out` with its control characters escaped. A page path, a message or a
// usage line may carry a name from a profile or a picture tree; an ordinary
// text is written as it stands.
void terminal_schreiben(std::ostream& out, std::string_view text);

}  // namespace galvora
