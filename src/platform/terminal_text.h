#pragma once
// Text bound for a terminal or the plain-text log often carries names from a
// picture tree or a profile. A control character in such a name would move
// the terminal's cursor, clear its screen or start a forged line; here every
// control character but the line breaks of the text itself is shown as a
// visible escape instead: ESC as "\x1b", a C1 control as "\u009b". So are
// the characters that turn the order a terminal shows text in (the
// bidirectional embeddings, overrides and isolates, "\u202e"), which would let
// a name read as another.
#include <iosfwd>
#include <string>
#include <string_view>

namespace galvora {

// The text with its control characters escaped. Line feeds and CR LF pairs
// stay; a lone CR, which would send the cursor back over the line, is
// escaped. Applying it twice changes nothing more.
std::string steuerzeichen_maskiert(std::string_view text);

// The one way the program's texts reach stdout and stderr: `text` written to
// `out` with its control characters escaped. A page path, a message or a
// usage line may carry a name from a profile or a picture tree; an ordinary
// text is written as it stands.
void terminal_schreiben(std::ostream& out, std::string_view text);

}  // namespace galvora
