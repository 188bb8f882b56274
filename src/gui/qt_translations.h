#pragma once
// Qt's own texts (the file, folder and colour dialogs, the buttons of every
// message box) in the interface language, from Qt's translations as Debian's
// qt6-translations-l10n installs them. Switched whenever a language becomes
// current; English, Qt's own language, needs none.
#include <string>

namespace galvora::gui {

// Makes Qt's texts speak the language with this identifier ("de", "en");
// Qt's English texts when Qt has no translation into it.
void qt_texte_sprache(const std::string& language_id);

}  // namespace galvora::gui
