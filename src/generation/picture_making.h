#pragma once
// Making the run's pictures: every clone and thumbnail is made, in the order
// of the directory records and their pictures, before the run plans a page
// around them. A picture whose files could not be made, for whatever reason
// (its pixel data is damaged, an effect or the encoder failed, memory ran
// out), is named in the log, asked about in the window program ("Image-Error":
// OK leaves it out, Cancel stops the run) and leaves its directory and every
// count, as a picture the collection found unreadable: no page names it or
// links to it.
//
// The pages and their scripts then come in the order of the run that makes
// one picture after the other, each picture's page in its turn: the picture
// object stands for the picture made earlier (its record's facts, whether its
// clone and thumbnail were written, its metadata read again from the
// original on demand, what the scripts of its making left in their global
// variables), as if it had just made it. A picture's record is
// filled only in its turn, so a page that reads a later picture's record
// finds what it found before.
namespace galvora {

struct Lauf;

// Makes every picture of the run. Pictures that could not be made leave the
// run; when any did, the run's counts and page references are set anew.
// Stops early at a cancel (the stop button, Cancel in the "Image-Error"
// question: CancelRequested is set) and at a folder that cannot be made.
void bilder_machen(Lauf& lauf);

}  // namespace galvora
