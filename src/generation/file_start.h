#pragma once
// What the first bytes of a file show: a picture or binary data, or text.
// No page, script text or log is put in the place of a binary file.
#include <optional>
#include <string>
#include <string_view>

namespace galvora {

// The first bytes of a file, as many as the picture classifier looks at;
// none when the file cannot be opened. With `dir_fd`, `path` is a name in
// the folder open so, and a link there is not followed.
std::optional<std::string> dateianfang(const std::string& path, int dir_fd = -1);
// True when the file's first bytes show a picture or binary data (a NUL
// byte): no page or script text is put in its place.
bool inhalt_ist_binaer(const std::string& path, int dir_fd = -1);
// The same test on bytes already read from the start of a file.
bool anfang_ist_binaer(std::string_view first_bytes);

}  // namespace galvora
