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

// What stays in the gallery that no picture of the run made: the clones,
// thumbnails and pages of an album renamed or withdrawn, of a photo deleted,
// of a kind switched off, the pages of a kind of page no longer made. The
// clean-up switches decide what leaves the gallery (a user who archived the
// originals of an album may want its pages kept), and every shipped profile
// has them off; so the run names, in the log, how many such files there
// are, in which folders, and the switches that take them out (the files a
// clean-up takes: output_record.h). While the photo's data is not to be
// kept, it names first those that still carry it (a clone made while it
// was). The decoration folder, whose files no picture makes, is passed over.
// At the end of a run whose pages took their places.
void liegengebliebene_nennen(Lauf& lauf);

}  // namespace galvora
