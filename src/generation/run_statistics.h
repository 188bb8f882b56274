#pragma once
// The texts a run shows in the status box: the line of one processed picture
// and the statistics at the end, with the locale's number forms.
#include <cstdint>
#include <string>

namespace galvora {

class ZNImageFile;

// The signs numbers are written with in what the user reads: those of the
// user's locale (its numeric category: LC_ALL, LC_NUMERIC or LANG), "," and
// "." under de_DE, "." and "," under en_US; where the environment names no
// locale of the user's (C, POSIX) or one that is not installed, those of the
// language of the texts ("NumberDecimalSign" and "NumberGroupSign" of its
// section "Global"), so that German words never come with English numbers.
// A locale without a thousands separator of its own gets the one that is not
// its decimal sign.
struct Zahlzeichen {
    std::string dezimal;
    std::string tausender;
};
// With the locale the environment names now. The program's own numbers
// (scripts, pages, files) keep the C locale's: the numeric category is
// switched only for the moment and back.
Zahlzeichen zahlzeichen_lesen();
// With the locale read once as the program started, while it had one thread,
// and the language current now.
Zahlzeichen zahlzeichen();

// A whole number with the locale's thousands separator ("#,##0").
std::string zahl_gruppiert(int64_t number, const Zahlzeichen& signs = zahlzeichen());
// Milliseconds as seconds with one decimal ("0.0"), the locale's decimal sign.
std::string sekunden_text(int64_t milliseconds, const Zahlzeichen& signs = zahlzeichen());

// InfImageLog filled from a picture-file record: name, date, size in pixels,
// size in bytes.
std::string bildprotokoll_text(const std::string& pattern, const ZNImageFile& record);

struct Laufstatistik {
    int64_t millisekunden = 0;
    int32_t verzeichnisse = 0;
    int32_t bilder = 0;
    int64_t bytes = 0;
    int32_t clones = 0;
    int32_t thumbnails = 0;
    int32_t seiten = 0;
};
// InfLog filled with the seven values of a run. A line whose count is one
// takes its form from `singular` (InfLogOne: the same lines in the singular):
// the directories' line by their count, the pictures' line and their bytes'
// by the pictures', the line of each kind of file made by its count. Where
// `singular` has not as many lines (a language without it), every line
// stays as `pattern` has it.
std::string statistik_text(const std::string& pattern, const Laufstatistik& values,
                           const std::string& singular = {});

}  // namespace galvora
