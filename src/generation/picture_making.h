#pragma once
// Making the run's pictures. A picture that cannot be made (its file is no
// picture, its pixel data is damaged, an effect or the encoder failed, memory
// ran out) is named in the log, asked about in the window program
// ("Image-Error": OK leaves it out, Cancel stops the run) and leaves its
// directory and every count, as a picture the collection found unreadable:
// no page names it or links to it. Scripts see the run in one order whatever
// the profile: per directory `_initpath`, then per picture the making with
// its `_clone` hook and text stamps, `_initpic` and the pages.
//
// Where no script runs while a clone is made, nothing can tell when it was
// made: every picture is made, in the order of the directory records and
// their pictures, before the run plans a page around them (bilder_machen),
// and the pages come after. A stop during the making keeps the pages of the
// pictures made. In each picture's turn the picture object stands for the
// picture made earlier (its record's facts, its metadata read from the
// original on demand), as if it had just made it. Until its turn a picture's
// record shows scripts no clone or thumbnail facts (Laufzustand::Faktenstand),
// so a page that reads a later picture's record finds what it found before.
//
// Where the clones run a script (a `_clone` hook, a text stamp with script in
// it), each picture is made in its turn, between the pages of the pictures
// before and after it, so that its scripts see what `_initpath`, `_initpic`
// and the pages before left. Which pictures cannot be made is learnt before
// (bilder_pruefen): worker threads read each picture as its making would,
// decoding it, with no script and writing nothing. The pixels a picture's
// making makes before its first script (its clone resized, the frames and
// effects before its first stamp, its thumbnail from the original) are
// kept from that reading for its turn, from the first picture on while
// they take no more than half the pictures' share of the memory budget
// (PictureBudget), and made on the workers
// ahead of their turn for the pictures past those (picture_pipeline.h): in
// its turn the run's thread does what runs a script and what follows it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "generation/picture_pipeline.h"

namespace galvora {

class PreparedPictures;
struct Lauf;
struct Verzeichnissatz;

// True when the run's pictures are all made before their pages: no script
// runs while a clone is made.
bool bilder_vorab(const Lauf& lauf);

// Makes every picture of the run, each directory shown in the selection tree
// and its progress bar as it is worked on. Pictures that could not be made
// leave the run; when any did, the run's counts and page references are set
// anew. Stops early at a cancel (the stop button, Cancel in the
// "Image-Error" question: CancelRequested is set; Bildherstellung::gestoppt_in
// says where) and at a folder that cannot be made.
void bilder_machen(Lauf& lauf);

// Reads every picture of the run as its making would and leaves out those
// that cannot be made, as bilder_machen does with those that were not. Stops
// at a cancel: CancelRequested is set and nothing is left out. With `keep`,
// the pixels the reading makes that the pictures' making can take are kept
// there, from the first picture on, within half the pictures' share of the
// memory budget.
void bilder_pruefen(Lauf& lauf, PreparedPictures* keep = nullptr);

// The clone and thumbnail folders of directory record d, as their making
// names them; empty where the run makes no clones or thumbnails.
struct Bildordner {
    std::string cloneordner;
    std::string thumbordner;
};
Bildordner bildordner(const Lauf& lauf, const Verzeichnissatz& d);

// Makes the clone and thumbnail folders of directory i (1-based). False
// after the folder's message: the run stops there
// (Bildherstellung::angehalten_bei).
bool bildordner_anlegen(Lauf& lauf, int32_t i);

// Makes the run's pictures one at a time through its picture object, taking
// later pictures ahead on worker threads where that can be
// (picture_pipeline.h).
class Bildmacher {
public:
    // prepared: pixels made of the pictures before (by bilder_pruefen).
    explicit Bildmacher(Lauf& lauf, std::shared_ptr<PreparedPictures> prepared = nullptr);
    ~Bildmacher();
    Bildmacher(const Bildmacher&) = delete;
    Bildmacher& operator=(const Bildmacher&) = delete;

    // Picture j of directory i: the picture object is given its folders and
    // record and makes it; a picture made is counted and shown in the status
    // box. False when it could not be made: it is counted as faulty, named
    // and asked about (Cancel sets CancelRequested).
    bool machen(int32_t i, int32_t j);

private:
    std::optional<PictureJob> auftrag_nr(size_t index) const;

    Lauf& lauf_;
    // Where each directory's pictures start in the run's count.
    std::vector<size_t> erste_;
    int32_t letztes_verzeichnis_ = 0;
    std::unique_ptr<PicturePipeline> pipeline_;
};

}  // namespace galvora
