/*
 * Writes the gallery's frame page into the clone folder, or into its HTML base folder below it
 * when the frame-in-basedir setting is not one. It fills the script variables the frame templates
 * read, with navigation left empty and a relative link to the index page. It then writes head,
 * content template and closing tag between seite_oeffnen and seite_uebernehmen.
 */
#include "generation/frame_page.h"

#include "generation/page_commit.h"
#include "generation/page_file.h"
#include "generation/page_skeleton.h"
#include "generation/run.h"
#include "generation/script_variables.h"
#include "generation/settings_access.h"

namespace galvora {

void startseite_schreiben(Lauf& lauf) {
    Laufzustand& run = lauf.zustand;
    const LaufAuftrag& job = lauf.auftrag;
    const Skriptvariablen& v = lauf.variablen;
    const std::string& html_base = setting_text(kSetHtmlBase);
    const std::string& filename = setting_text(kSetHtmlFrameFilename);
    const bool in_root = setting_is_one(kSetHtmlFrameInBasedir);
    const std::string folder = in_root ? job.cloneverzeichnis : job.cloneverzeichnis + "/" + html_base;
    // Templates prefix links back to the clone folder with this; a frame in the base folder needs
    // one step up.
    run.Wurzelpraefix = in_root ? "" : "../";
    const std::string path = folder + "/" + filename + run.HtmlEndung;

    Seitendatei page;
    // A page that cannot be opened ends the frame page here; the message is left to seite_oeffnen.
    if (!seite_oeffnen(lauf, page, path, run.texte.InfHTMLFrame)) return;
    run.Browserseite = path;
    variable_setzen(v.doc, filename);
    for (const ZNSWertRef* ref : {&v.prev_doc, &v.up_doc, &v.next_doc, &v.prev_ref}) variable_setzen(*ref, "");
    std::string index_ref;
    if (run.IndexErzeugen) {
        // The index page counts as lying in the output root only for exactly "1".
        const bool index_in_root = setting_text(kSetHtmlIndexInBasedir) == "1";
        const std::string index = setting_text(kSetHtmlIndexFilename) + run.HtmlEndung;
        // Example: a frame in the root and an index in a base folder named html gives
        // "html/index.htm".
        if (in_root == index_in_root) index_ref = index;
        else if (in_root) index_ref = html_base + "/" + index;
        else index_ref = "../" + index;
    }
    variable_setzen(v.index_ref, index_ref);  // not URL-encoded here
    for (const ZNSWertRef* ref : {&v.up_ref, &v.next_ref, &v.parent_path}) variable_setzen(*ref, "");
    pfadvariablen_loeschen(v);

    // kNoSetting: the frame page writes no body tag.
    seitenkopf_schreiben(page,
                         {kSetHtmlFrameHead, kSetHtmlFrameHeadDisableZantoscript, kSetHtmlFrameTitle, kNoSetting});
    page.vorlage(kSetHtmlFrameContent);
    page.zeilenende();
    page.zeile("</html>");
    seite_uebernehmen(lauf, page, run.texte.InfHTMLFrame);
}

}  // namespace galvora
