/*
 * Fills message texts by placeholder and shows them as boxes through the UI port, and turns system
 * error numbers and checks of a base folder into texts of the interface language, taken by key
 * from section "Msg". Before its first box, meldung_text sends the lines of the headless port to
 * the log. Each box also ends a batch run in progress: batchmodus is cleared and
 * batch_unterbrochen set, so callers that watch those flags see that a box came up. meldung and
 * fehler_melden both end in meldung_text, and schreibgrund and basisverzeichnis_grund reuse the
 * placeholder filling for error numbers that have no text of their own.
 */
#include "foundation/messages.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "foundation/language.h"
#include "foundation/log.h"
#include "foundation/path_helpers.h"
#include "foundation/program_info.h"
#include "platform/terminal_text.h"
#include "platform/ui_port.h"

namespace galvora {

std::atomic<bool> batchmodus{false};
std::atomic<bool> batch_unterbrochen{false};

std::string program_title() { return product_name(); }

namespace {

// Without a window program the boxes go to stderr; they belong in the log too.
void route_headless_boxes_to_log() {
    // Only the first message installs the log sink; every later call returns at once.
    static bool done = false;
    if (done) return;
    done = true;
    headless_ui_port().set_line_sink([](std::string_view line) { log_line(line); });
}

}  // namespace

Meldungsargument Meldungsargument::mit_zeilen(std::string text) {
    Meldungsargument argument(std::move(text));
    argument.zeilen_ = true;
    return argument;
}

std::string Meldungsargument::eingesetzt() const { return zeilen_ ? text_ : einzeilig_maskiert(text_); }

std::string platzhalter_ersetzen(std::string_view text, const Meldungsargumente& arguments) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        // A '%' at the very end of the text is copied as it stands.
        if (c != '%' || i + 1 >= text.size()) {
            out += c;
            ++i;
            continue;
        }
        char next = text[i + 1];
        if (next == 'n') {
            out += "\r\n";
            i += 2;
            continue;
        }
        if (next >= '1' && next <= '9') {
            // The whole run of digits names the argument.
            size_t end = i + 1;
            size_t number = 0;
            bool too_big = false;
            while (end < text.size() && text[end] >= '0' && text[end] <= '9') {
                // Once the number exceeds the argument count it stops growing, so a long run of
                // digits cannot overflow. With 3 arguments, "%12" reads 1, then 12, which is more
                // than 3, so it stays literal; "%1" takes the first argument.
                if (number > arguments.size()) too_big = true;
                else number = number * 10 + static_cast<size_t>(text[end] - '0');
                ++end;
            }
            if (!too_big && number >= 1 && number <= arguments.size()) {
                out += arguments[number - 1].eingesetzt();
                i = end;
                continue;
            }
        }
        // A '%' not followed by n or a usable number is copied alone, and the characters after it
        // are copied in the next rounds, so "%0" stays "%0".
        out += c;
        ++i;
    }
    return out;
}

int meldung_text(std::string_view title, int style, std::string_view text, const Meldungsargumente& arguments) {
    route_headless_boxes_to_log();
    const std::string filled = platzhalter_ersetzen(text, arguments);
    const int answer = ui_port().message_box(title, filled, style);
    // A batch run that had to show a box is no longer a batch run: the
    // program stays open afterwards.
    if (batchmodus) {
        batchmodus = false;
        batch_unterbrochen = true;
    }
    return answer;
}

void fehler_melden(const ErrorInfo& error) {
    // The number, source and description become the first, second and third arguments of the text.
    meldung(program_title(), MB_ICON_EXCLAMATION, "ErrGeneral",
            {std::to_string(error.number), error.source, error.description});
}

int meldung(std::string_view title, int style, std::string_view key, const Meldungsargumente& arguments) {
    return meldung_text(title, style, inq("Msg", key), arguments);
}

std::string schreibgrund(int system_error) {
    switch (system_error) {
        // Each error number the program knows maps to a text of section "Msg"; several numbers can
        // share one text.
        case ENOSPC: return inq("Msg", "ReasonDiskFull");
        case EDQUOT: return inq("Msg", "ReasonQuota");
        case EROFS: return inq("Msg", "ReasonReadOnly");
        case EACCES:
        case EPERM: return inq("Msg", "ReasonNoPermission");
        case ENOENT: return inq("Msg", "ReasonNoParent");
        case ENOTDIR:
        case EEXIST: return inq("Msg", "ReasonFileInTheWay");
        // A file or folder of the output that is a link (or leads out
        // through one) is opened without following it.
        case ELOOP:
        case EXDEV: return inq("Msg", "ReasonLink");
        default:
            // Any other number fills the first two placeholders of ReasonOther with the number and
            // the system's text for it.
            return platzhalter_ersetzen(inq("Msg", "ReasonOther"),
                                        {std::to_string(system_error), std::strerror(system_error)});
    }
}

std::string basisverzeichnis_grund(const std::string& path) {
    // An empty path counts as missing without asking stat.
    if (path.empty()) return inq("Msg", "ReasonBaseMissing");
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        // errno is saved at once, before the text lookups that follow could change it.
        const int error = errno;
        switch (error) {
            case ENOENT: return inq("Msg", "ReasonBaseMissing");
            case ENOTDIR: return inq("Msg", "ReasonBasePathNoFolder");
            case EACCES: return inq("Msg", "ReasonBaseUnreadable");
            case ELOOP: return inq("Msg", "ReasonBaseLinks");
            default:
                return platzhalter_ersetzen(inq("Msg", "ReasonOther"), {std::to_string(error), std::strerror(error)});
        }
    }
    // A regular file gets its own reason; any other thing that is not a folder, such as a device
    // or a socket, gets the general one.
    if (S_ISREG(st.st_mode)) return inq("Msg", "ReasonBaseFile");
    if (!S_ISDIR(st.st_mode)) return inq("Msg", "ReasonBaseNoFolder");
    // A folder whose names cannot be read would show as one without pictures.
    if (::access(path.c_str(), R_OK | X_OK) != 0) return inq("Msg", "ReasonBaseUnreadable");
    // Empty text means the path can serve as the base directory.
    return {};
}

std::string anzeigepfad(std::string_view path) { return ohne_punktordner(path); }

}  // namespace galvora
