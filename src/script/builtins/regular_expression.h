#pragma once
// Regular expressions for `index` and `replace` with @REGEXP, on PCRE2.
//
// The work of one search or replacement is bounded as a whole, whatever the
// pattern: every step the matcher takes counts against one budget that
// grows with the text's length (each item of the pattern it tries counts
// one, and each character it moves over between two items one more), so a
// pattern that searches the rest of the text again from every position
// stops after a bounded time instead of running for hours. Past the budget
// the call fails with the script's run-time error QIM_SCHRITTGRENZE
// (QimFehler, builtin_frame.h), and so does a single match that passes
// PCRE2's own match, depth or heap limit. A stop asked for (stop_check.h)
// ends the search between its steps with a std::runtime_error, as does a
// pattern that does not compile.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace galvora::builtins {

class RegulaererAusdruck {
public:
    // Throws std::runtime_error when the pattern does not compile.
    RegulaererAusdruck(std::string_view muster, bool gross_klein_egal);
    ~RegulaererAusdruck();
    RegulaererAusdruck(const RegulaererAusdruck&) = delete;
    RegulaererAusdruck& operator=(const RegulaererAusdruck&) = delete;

    // Byte offset of the first match, or nullopt.
    std::optional<size_t> erster_treffer(std::string_view text);

    // Every match (or the first) replaced by the replacement text, in which
    // $1 to $99 stand for groups, $& for the match, $` and $' for the text
    // before and after it and $$ for a dollar sign. `laenge_pruefen` is asked
    // for the length the result will have before each replacement is added
    // (it throws to refuse).
    std::string ersetzen(std::string_view text, std::string_view ersatz, bool alle,
                         const std::function<void(size_t)>& laenge_pruefen = nullptr);

private:
    struct Daten;
    std::unique_ptr<Daten> d_;
};

}  // namespace galvora::builtins
