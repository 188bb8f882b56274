/*
 * Reads the run's progress and log texts from the current language's section "Erzeugung".
 * infotexte_laden fetches each text at the start of a run, and lauftext fills one key's
 * placeholders with the run's paths, each shown in its display form.
 */
#include "generation/run_texts.h"

#include "foundation/language.h"
#include "foundation/messages.h"

namespace galvora {

Infotexte infotexte_laden() {
    // Each field is looked up under its own name as key, so a new field needs its own line here.
    auto text = [](const char* key) { return inq("Erzeugung", key); };
    Infotexte t;
    t.InfHTMLIndex = text("InfHTMLIndex");
    t.InfHTMLThumb = text("InfHTMLThumb");
    t.InfHTMLImage = text("InfHTMLImage");
    t.InfDecoCopy = text("InfDecoCopy");
    t.InfThumbsDelete = text("InfThumbsDelete");
    t.InfClonesDelete = text("InfClonesDelete");
    t.InfHTMLDelete = text("InfHTMLDelete");
    t.InfHTMLIndexCreate = text("InfHTMLIndexCreate");
    t.InfDateCreated = text("InfDateCreated");
    t.InfHTMLFrame = text("InfHTMLFrame");
    t.InfHTMLFrameCreate = text("InfHTMLFrameCreate");
    t.InfCollectingData = text("InfCollectingData");
    t.InfImageLog = text("InfImageLog");
    t.InfLog = text("InfLog");
    t.InfLogOne = text("InfLogOne");
    t.InfLogStopped = text("InfLogStopped");
    t.InfLogFailed = text("InfLogFailed");
    return t;
}

std::string lauftext(const char* key, const Meldungsargumente& arguments) {
    // The arguments are the run's paths: shown without the "." folders a
    // folder joined with its relative part carries at level 0.
    Meldungsargumente shown;
    shown.reserve(arguments.size());
    for (const Meldungsargument& argument : arguments)
        shown.push_back(Meldungsargument::mit_zeilen(anzeigepfad(argument.eingesetzt())));
    // Placeholders are filled from the rewritten copies, leaving the caller's arguments untouched.
    return platzhalter_ersetzen(inq("Erzeugung", key), shown);
}

}  // namespace galvora
