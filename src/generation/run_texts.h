#pragma once
// The fourteen progress and log texts of a run, from the current language's
// section "Erzeugung"; loaded afresh at the start of every run.
#include <string>
#include <vector>

#include "foundation/messages.h"

namespace galvora {

struct Infotexte {
    std::string InfHTMLIndex;
    std::string InfHTMLThumb;
    std::string InfHTMLImage;
    std::string InfDecoCopy;
    std::string InfThumbsDelete;
    std::string InfClonesDelete;
    std::string InfHTMLDelete;
    std::string InfHTMLIndexCreate;
    std::string InfDateCreated;
    std::string InfHTMLFrame;
    std::string InfHTMLFrameCreate;
    std::string InfCollectingData;
    std::string InfImageLog;
    std::string InfLog;
    // InfLog's lines in the singular, for the counts of one.
    std::string InfLogOne;
    std::string InfLogStopped;
    std::string InfLogFailed;
};

Infotexte infotexte_laden();

// A log text of section "Erzeugung" in the current language, its "%1" ...
// filled with the arguments (what the run refused or could not finish).
std::string lauftext(const char* key, const Meldungsargumente& arguments);

}  // namespace galvora
