#pragma once
// Copying a decoration image set (the buttons and pictures the page
// templates link to) into the decoration folder below the output root.
#include <string>

namespace galvora {

class Ausgabeaufzeichnung;
class RunPort;
struct Laufgrund;

// Copies every file of the set DECO_SOURCE (a name in the program's decopool
// folder, or a full path) into output_root/DECO_PATH, making that folder (one
// level) when it is missing. With DECO_COPY_EVER 1 every file is copied, else
// only files the target does not hold yet. Each copy goes to a side file that
// replaces the target only when complete. A failure shows "ErrDecoMkDir" or
// "ErrDecoCopy", with the system's reason, puts a line into the run's log
// through `port`, and gives false; files copied before it stay. A folder
// that cannot be made fails the run (`grund`). The folder becomes one the
// run set up in `record`.
bool deko_kopieren(const std::string& output_root, Ausgabeaufzeichnung& record, RunPort& port, Laufgrund& grund);

// The checks of deko_kopieren that can refuse the copy (the decoration
// folder's name, a link on its way, a set outside the decoration pools), made
// before the run makes its first folder; false after the message.
bool deko_zulassen(const std::string& output_root);

}  // namespace galvora
