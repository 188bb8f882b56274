/*
 * Writes the frame that gallery pages share into an open Seitendatei, using its line and text
 * forms and running template entries into it. seitenkopf_schreiben writes the doctype, html tag,
 * head, title and, when there is a body entry, the body start tag; seitenende_schreiben writes the
 * date line, footer and closing tags. navigation_schreiben runs the filled slots of a navigation
 * bar in order.
 */
#include "generation/page_skeleton.h"

#include <algorithm>

#include "foundation/directory_record.h"

#include "generation/page_file.h"
#include "generation/settings_access.h"
#include "profile/settings_table.h"

namespace galvora {

namespace {

// Reads the raw value of a settings entry by its index, so the head and body entries can be tested
// for emptiness before their templates run.
const std::string& entry_value(Setting index) { return Profileinstellungen()[static_cast<size_t>(index)].value; }

}  // namespace

int32_t bilder_im_verzeichnis(const Verzeichnissatz& d) {
    // A record never claims more pictures than its list holds.
    return static_cast<int32_t>(
        std::min<size_t>(d.bilddateien.size(), static_cast<size_t>(std::max<int32_t>(d.bildanzahl, 0))));
}

void seitenkopf_schreiben(Seitendatei& page, const Seitenschluessel& keys) {
    const std::string& doctype = setting_text(kSetHtmlDoctype);
    if (!doctype.empty()) page.zeile(doctype);
    const std::string& html = setting_text(kSetHtmlHtml);
    page.zeile(html.empty() ? std::string("<html>") : "<html " + html + ">");
    page.zeile("<head>");
    if (!entry_value(keys.head).empty()) {
        // A non-zero disable setting writes the head entry's stored text as it stands instead of
        // running it as a template.
        if (setting_not_zero(keys.head_disable)) {
            page.zeile(entry_value(keys.head));
        } else {
            page.vorlage(keys.head);
        }
        page.zeilenende();
    }
    page.text("<title>");
    page.vorlage(keys.title);
    page.zeile("</title>");
    page.zeile("</head>");
    // A page kind without a body entry (the frame page) stops after "</head>".
    if (keys.body == kNoSetting) return;
    page.text("<body");
    if (!entry_value(keys.body).empty()) {
        page.text(" ");
        page.vorlage(keys.body);
    }
    page.zeile(">");
}

void seitenende_schreiben(Seitendatei& page, int32_t date_flag, const std::string& date_text, Setting footer) {
    erstellungsdatum_schreiben(page, date_flag, date_text);
    page.vorlage(footer);
    page.zeilenende();
    page.zeile("</body>");
    page.zeile("</html>");
}

void navigation_schreiben(Seitendatei& page, bool extended, const Navigationsslots& slots) {
    // A slot holding kNoSetting writes nothing.
    auto slot = [&](size_t position) {
        if (slots[position] != kNoSetting) page.vorlage(slots[position]);
    };
    slot(0);
    if (extended) {
        for (size_t i = 1; i <= 3; ++i) slot(i);
    }
    for (size_t i = 4; i <= 6; ++i) slot(i);
    if (extended) {
        for (size_t i = 7; i <= 9; ++i) slot(i);
    }
    slot(10);
    page.zeilenende();
}

void erstellungsdatum_schreiben(Seitendatei& page, int32_t flag, const std::string& date_text) {
    // Any flag other than 1, including 0, leaves the page untouched.
    if (flag != 1) return;
    page.zeilenende();
    page.zeile("<p style=\"text-align:center\">" + date_text + "</p>");
}

}  // namespace galvora
