#pragma once
// What an earlier run made for a picture of this run that this run makes
// under another name or not at all. A clone's name follows the settings: its
// kind ("Clone as JPG", a camera raw file made as a JPEG while the photo's
// data is not kept, a kind browsers do not show) and its renaming. A clone an
// earlier run made under another name (a copy that kept the photo's GPS
// position and author, say) would otherwise stay beside the new one for
// ever, still in the gallery; and a picture the run leaves out of its pages
// (its clone cannot be made) would keep the page, clone and thumbnail an
// earlier run made for it. Such files leave the gallery as a clean-up takes
// a file (output_record.h: a proven one goes, into the trash unless the
// delete option says otherwise; one named without proof only into the trash,
// in the folders the run sets up; a file the record does not name stays),
// each named in the log.
namespace galvora {

struct Lauf;

// At the end of a run whose pages took their places, after which no page of
// the gallery links to such a file. Never an original of the run.
void fruehere_dateien_entfernen(Lauf& lauf);

}  // namespace galvora
