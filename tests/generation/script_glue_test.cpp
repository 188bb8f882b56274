/*
 * Tests the glue between profile settings and the script compiler. vorlagen_kompilieren compiles
 * each non-blank setting of a key range into a function under that setting's key, and it stops at
 * the first compile error with one message box. vorlage_ausgeben writes a compiled template into a
 * channel registered with ausgabe_kanal_registrieren. skriptfunktion_ausfuehren runs a function by
 * name, matched in any case.
 */
#include "generation/script_glue.h"

#include <sstream>

#include "generation/generation_test_support.h"
#include "generation/settings_access.h"
#include "script/compiler.h"
#include "script/output.h"

namespace galvora::testing {
namespace {

class ScriptGlue : public GenerationTest {};

TEST_F(ScriptGlue, CompilesEveryNonBlankEntryOfTheRangeUnderItsKey) {
    set(kSetHtmlTitle, "Titel {file}");
    set(kSetHtmlBody, "   ");  // blanks only: not compiled
    set(kSetHtmlPostBody, "");
    // The last argument is the kind that an error message names, and 0 means that every non-blank
    // entry in the range compiled.
    EXPECT_EQ(vorlagen_kompilieren(kSetHtmlHead, kSetHtmlThumbFooter, "kind"), 0);
    EXPECT_TRUE(skriptfunktion_vorhanden("HTML_TITLE"));
    // The head entry is found although it was not set here, and the lower-case lookup shows that
    // names match in either case.
    EXPECT_TRUE(skriptfunktion_vorhanden("html_head"));
    EXPECT_FALSE(skriptfunktion_vorhanden("HTML_BODY"));
    EXPECT_FALSE(skriptfunktion_vorhanden("HTML_POST_BODY"));
    // A compile that succeeds shows no message box.
    EXPECT_TRUE(port.boxes.empty());
}

TEST_F(ScriptGlue, FirstFailingEntryStopsWithKindNameAndCompilerLine) {
    set(kSetHtmlTitle, "ok");
    set(kSetHtmlBody, "line one\n{ x = ; }");
    set(kSetHtmlPostBody, "{ also broken ( }");
    EXPECT_NE(vorlagen_kompilieren(kSetHtmlHead, kSetHtmlThumbFooter, "HTML-Thumbnailseite"), 0);
    ASSERT_EQ(port.boxes.size(), 1u);
    EXPECT_EQ(port.boxes[0].title, "ZantoScript Compiler");
    EXPECT_EQ(port.boxes[0].style, 48);
    const std::string& text = port.boxes[0].text;
    // The message opens with the kind, the description of the failing entry and a blank line,
    // joined with CRLF. rfind with position 0 tests this as a prefix.
    EXPECT_EQ(text.rfind("HTML-Thumbnailseite\r\n" + profileintrag_beschreibung()[kSetHtmlBody] + "\r\n\r\n", 0), 0u)
        << text;
    // The broken statement stands on the second line of the body's text, so the compiler's line
    // number must show up.
    EXPECT_NE(text.find("2"), std::string::npos);  // the line of the error
    // Entries before the failing one stay compiled, the one after is never reached.
    EXPECT_TRUE(skriptfunktion_vorhanden("HTML_TITLE"));
    EXPECT_FALSE(skriptfunktion_vorhanden("HTML_POST_BODY"));
}

TEST_F(ScriptGlue, TemplatesRunIntoTheirChannelAndEmptyEntriesWriteNothing) {
    set(kSetHtmlTitle, "<b>{1+2}</b>");
    set(kSetHtmlBody, "   ");
    ASSERT_EQ(vorlagen_kompilieren(kSetHtmlTitle, kSetHtmlBody, "kind"), 0);
    std::ostringstream page;
    // Channel 3 reaches the stream only between registering and removing it. The blank body and
    // the post-body add nothing, so only the title's output, with {1+2} worked out to 3, lands in
    // the stream.
    ausgabe_kanal_registrieren(3, &page);
    vorlage_ausgeben(3, kSetHtmlTitle);
    vorlage_ausgeben(3, kSetHtmlBody);
    vorlage_ausgeben(3, kSetHtmlPostBody);
    ausgabe_kanal_entfernen(3);
    EXPECT_EQ(page.str(), "<b>3</b>");
}

TEST_F(ScriptGlue, FunctionsRunByNameIntoTheTextBufferOrNowhere) {
    ASSERT_EQ(uebersetze(0, 1, "modul", "function _init() { \"seen\"; return 7; }"), 0);
    ausgabe_puffer.clear();
    // Channel -1 writes into ausgabe_puffer. The upper-case name still finds _init, and its return
    // value lands in the global _return_value.
    skriptfunktion_ausfuehren(-1, "_INIT");
    EXPECT_EQ(ausgabe_puffer, "seen");
    EXPECT_EQ(global("_return_value")->als_integer(), 7);
    ausgabe_puffer.clear();
    // Output on channel 0 does not reach ausgabe_puffer, so the same function leaves the buffer
    // empty.
    skriptfunktion_ausfuehren(0, "_init");
    EXPECT_EQ(ausgabe_puffer, "");
    skriptfunktion_ausfuehren(0, "_nowhere");  // no such function: nothing happens
    // An unknown function name raises no message box either.
    EXPECT_TRUE(port.boxes.empty());
}

}  // namespace
}  // namespace galvora::testing
