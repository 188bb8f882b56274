#pragma once
// Message boxes with texts by key, placeholder filling, and the batch flags
// that a message box clears.
#include <atomic>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/error.h"

namespace galvora {

// Message-box styles and answers as the program uses them.
enum : int {
    MB_OK_STYLE = 0,
    MB_OKCANCEL_STYLE = 1,
    MB_YESNOCANCEL_STYLE = 3,
    MB_YESNO_STYLE = 4,
    MB_ICON_STOP = 16,
    MB_ICON_QUESTION = 32,
    MB_ICON_EXCLAMATION = 48,
    MB_ICON_INFORMATION = 64,
    MB_DEFAULT_SECOND = 0x100,  // the second button answers Enter
};
enum : int { ID_OK = 1, ID_CANCEL = 2, ID_YES = 6, ID_NO = 7 };

// Set while a batch run is going; a message box clears it and sets batch_unterbrochen.
// The window's thread may end a batch run while the run's thread goes on.
extern std::atomic<bool> batchmodus;
extern std::atomic<bool> batch_unterbrochen;

// An argument of a message. Most name something (a path, a file, a value of
// a profile): a line break in one is shown escaped, as einzeilig_maskiert
// shows it ("\x0a"), so that the name stays on its line and never starts a
// line of its own on stderr or in the log. A text made of lines of the
// program's own (what the compiler reports on a script) keeps them: it is
// given as mit_zeilen(text).
class Meldungsargument {
public:
    Meldungsargument(std::string text) : text_(std::move(text)) {}
    Meldungsargument(const char* text) : text_(text) {}
    static Meldungsargument mit_zeilen(std::string text);
    // The text as it goes into the message.
    std::string eingesetzt() const;

private:
    std::string text_;
    bool zeilen_ = false;
};
using Meldungsargumente = std::vector<Meldungsargument>;

// The program's title, the title of its message boxes.
std::string program_title();

// Text of section "Msg" by key, placeholders filled, shown through the UiPort.
int meldung(std::string_view title, int style, std::string_view key, const Meldungsargumente& arguments = {});
// The same with a literal text.
int meldung_text(std::string_view title, int style, std::string_view text,
                 const Meldungsargumente& arguments = {});
// An error record that stops what the user asked for: number, source and
// description in a box with the program's title.
void fehler_melden(const ErrorInfo& error);
// Why the file system did not take a file (the system error number of a
// failed write), in the interface language: "the disk is full".
std::string schreibgrund(int system_error);
// Why the path cannot be the base directory, in the user's words ("it does
// not exist", "it is a file, not a directory", "no permission to read it");
// empty when it can: a folder whose names can be read.
std::string basisverzeichnis_grund(const std::string& path);
// A path as a message shows it: without the "." folders a path joined from
// a folder and its relative part carries ("html/./default.html").
std::string anzeigepfad(std::string_view path);

// "%1", "%2" ... by the arguments (as Meldungsargument::eingesetzt gives
// them) and "%n" by CR LF, in one pass over the
// original text: "%1" never eats the start of "%10", and an argument's own
// text is never searched for placeholders. A placeholder without argument
// stays as written.
std::string platzhalter_ersetzen(std::string_view text, const Meldungsargumente& arguments);

}  // namespace galvora
