#pragma once
// Profile files (*.qvp): keyed setting lines with "+" continuation lines, the
// clone-effect groups and the script modules ("!*" header, "!+" lines).
// Written in UTF-8 with CR LF; read as UTF-8, or Windows-1252 when not valid.
#include <string>
#include <string_view>
#include <vector>

#include "profile/clone_effect_list.h"
#include "profile/script_modules.h"
#include "profile/settings_table.h"

namespace galvora {

// The file of a profile: <folder>/<name>.qvp
std::string profildatei(std::string_view folder, std::string_view name);

// Writes the current profile into the user's profile folder; 1 written, 2
// refused or failed (the message has been shown; an existing file is left as
// it was).
int profil_speichern();
// Reads the current profile into the loaded state; on failure reports and
// loads the default profile instead.
void profil_lesen();
// After a language switch: the built-in profile, while it is the current
// one, says what it is for in the new language, in the loaded and in the
// working settings, where they still hold the text it said before. An
// edited description stays as the user wrote it.
void standardbeschreibung_uebersetzen();

// The file's text (lines ended by CR LF) for a table, an effect list and a module list.
std::string profile_text(const Profiltabelle& table, const CCloneEffekte& effects, const ZNModule& modules);

// The effect lines of that text without the effects' descriptions and the
// file names of their pictures: what the list does to a clone, in list
// order, but for the content of its pictures.
std::string effekte_wirkung(const CCloneEffekte& effects);

// A line that could not be read or converted.
struct ProfileLineFailure {
    long error_number;  // 6 overflow, 9 subscript out of range, 13 type mismatch
    long line_number;   // 1-based
    std::string line;
};

// Where an entry of the table got its value: the setting line that set it
// last (its 1-based number and its text); number 0 when no line set it.
struct ProfileLineOrigin {
    long line_number = 0;
    std::string line;
};
// By table index.
using ProfileEntryOrigins = std::vector<ProfileLineOrigin>;

// Reads the lines into a freshly defined table and empty lists, and gives the
// line each entry came from. Throws ProfileLineFailure for a line that cannot
// be converted.
ProfileEntryOrigins profile_lines_einlesen(const std::vector<std::string>& lines, Profiltabelle& table,
                                           CCloneEffekte& effects, ZNModule& modules);

// True when `version` (a profile's VERSION) is older than `than`. Versions
// compare by their numbers, part by part: a hand-edited "2.11.2" is older
// than "2.11.03", "10.00.00" newer than "2.11.03". A missing part counts as
// 0 (no VERSION line at all as "0"), and a part that is no number compares as
// the text it is.
bool version_vor(std::string_view version, std::string_view than);

// Brings a table read from a file of `version` up to date and maps the old
// text codes of the sort settings. Throws ProfileLineFailure, with the line
// the entry came from, when a value it must compute with is not numeric.
void profil_aktualisieren(Profiltabelle& table, const std::string& version, const ProfileEntryOrigins& origins);

// Brings texts of a profile an older Galvora saved up to date, where its
// scripts got the thumbnail pages' first and last references and the index
// and start pages' index_ref encoded and the GPS degrees signed: a template
// of those pages that inserts such a reference as it stands into a link's
// address (an href or src value) encodes it there, so the link is the one
// it wrote before; and the shipped profiles' place helper, also where the
// user changed it, signs the degrees by their hemisphere unless its function
// does so already. Reading applies it to a file saved before 2.11.03 only: a
// profile saved by that version or a later one was written for plain
// references and unsigned degrees, and is read as it stands.
void upgrade_program_texts(Profiltabelle& table, ZNModule& modules);

}  // namespace galvora
