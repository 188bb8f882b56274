#pragma once
// Pictures processed ahead of their turn. While the run's thread makes one
// picture (or takes over what a worker made of it), worker threads read,
// decode, resize, apply effects and encode the pictures after it, each on a
// picture object of its own, configured like the run's. In a picture's turn the
// run's picture object takes over what the worker left, as if it had
// processed the picture itself in that moment.
//
// Nothing that others can see changes its order: a worker puts the files it
// writes in place only in the picture's turn (and not at all when the run
// ends before), and draws the picture into the window's control picture
// only then, so files, scripts, hooks, messages, progress, the log, the
// control picture and the pages come in the order of the run that processes
// one picture after the other. At most as many pictures as there are worker
// threads are in flight. Meanwhile the run's thread waits for the picture
// in its turn, looking for a stop (yielding_wait.h).
//
// A picture is processed in its turn on the run's thread, as without the
// pipeline, when its processing depends on the run's state or could see what
// an earlier picture writes:
// - the run processes pictures one after another when the environment asks
//   for it (GALVORA_SERIAL) or there are no worker threads;
// - the clones run scripts (a "_clone" hook, text stamps with script in
//   them: those run with the picture's state in its turn; a stamp of plain
//   text is given its text, and its function runs in the picture's turn for
//   what it leaves). Then the workers make only what the making makes
//   before its first script (PreparedPixels: the decoded original resized
//   to the clone, the frames and effects before the first stamp, the
//   thumbnail from the original), writing nothing, and the picture is made
//   in its turn with those pixels; the pixels the run's check kept
//   (PreparedPictures) are not made again;
// - a picture is not taken ahead while it would read a file that a picture
//   before it, not yet done, writes (two pictures with one clone name, a
//   clone that is another picture's original);
// - what a worker did is put aside, and the picture processed anew in its
//   turn, when the picture's folders or record are no longer what they were
//   when it was taken ahead;
// - while pictures take less time than handing them over from a worker to
//   their turn (small pictures, or a machine busy with other work), they
//   are processed in their turn; now and then one is taken ahead to measure
//   again;
// - the picture in its turn, the pictures in flight and the pixels kept for
//   later turns together stay within a memory budget
//   (foundation/memory_budget.h), each picture judged by its
//   sizes before it is taken ahead: a picture is not taken ahead while it
//   would pass the budget, so one larger than the budget is processed in its
//   turn with no other picture in flight. A picture that ran out of memory
//   while others were in flight is processed again in its turn, alone, so no
//   picture is lost for memory that a run of one picture after the other
//   would have had.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/error.h"

namespace galvora {

class CCloneEffekte;
class PictureBoxPort;
class PreparedPictures;
class RunPicture;
class ZNImageFile;

// What the run gives its picture object for one picture before DoIt.
struct PictureJob {
    std::string original_folder;
    std::string clone_folder;
    std::string thumb_folder;
    std::shared_ptr<ZNImageFile> record;
    PictureBoxPort* box = nullptr;

    bool operator==(const PictureJob&) const = default;
};

// True when making a clone runs scripts: a "_clone" hook, or a text stamp
// whose text is more than constant text.
bool clones_run_scripts(const RunPicture& picture, const CCloneEffekte& effects);
// The same, whether or not the run makes clones.
bool clone_making_runs_scripts(const CCloneEffekte& effects);

// True when a picture's step failed for want of memory (an allocation of the
// picture pipeline or of a codec): a picture that ran out beside others is
// made again alone.
bool memory_ran_out(const ErrorInfo& error);

// True when GALVORA_SERIAL is set (to anything but "" or "0"): pictures are
// then processed one after another, each in its turn.
bool serial_run_requested();
// True when GALVORA_SERIAL is "0": every picture that can be is taken ahead,
// however little time it takes (for comparisons with the serial run).
bool processing_ahead_requested();

// Whether pictures are worth taking ahead of their turn, from what it costs
// the run's thread: a picture processed in its turn takes its whole work
// there, one taken ahead the time of handing it over. While handing over
// costs more (tiny pictures, a machine busy with other work), pictures are
// processed in their turn, and taking them ahead is tried again after 64
// pictures, then after twice as many each time it is still slower, at most
// 1024: a slow stretch never keeps the workers idle for the rest of a run.
class AheadDecision {
public:
    // always: every picture that can be is taken ahead (GALVORA_SERIAL=0).
    explicit AheadDecision(bool always = false) : always_(always) {}
    // A picture processed in its turn took work_us of the run's thread.
    void in_turn(double work_us);
    // A picture taken ahead: its worker worked work_us on it, and handing
    // it over in its turn took hand_over_us of the run's thread.
    void taken_over(double work_us, double hand_over_us);
    // How many pictures to have in flight (at most limit) when picture
    // index has its turn.
    size_t in_flight(size_t index, size_t limit);

private:
    static constexpr size_t kFirstWait = 64;
    static constexpr size_t kLongestWait = 1024;
    static void note(double& average, double sample);
    // Running averages, in microseconds (negative: none yet): a picture's
    // work, and handing one over since pictures were last taken ahead.
    double work_us_ = -1;
    double hand_over_us_ = -1;
    bool ahead_ = true;
    // Hand-overs since pictures were last taken ahead; the first `limit_`
    // of them had less time on their workers and are not counted.
    size_t handed_over_ = 0;
    size_t limit_ = 0;
    size_t try_again_at_ = 0;
    size_t wait_ = kFirstWait;
    bool always_;
};

// The memory budget of a run's pictures (foundation/memory_budget.h) for
// the object's life: a quarter of it (no more than their own limit) is set
// apart for the blocks given back and kept for the next picture
// (image/large_block.h), the pictures in flight, the one in its turn and the
// pixels kept for later turns take the rest.
class PictureBudget {
public:
    PictureBudget();
    // The kept blocks go back to their own limit.
    ~PictureBudget();
    PictureBudget(const PictureBudget&) = delete;
    PictureBudget& operator=(const PictureBudget&) = delete;

    uint64_t whole() const { return whole_; }
    uint64_t pictures() const { return pictures_; }

private:
    uint64_t whole_ = 0;
    uint64_t pictures_ = 0;
};

class PicturePipeline {
public:
    // The job of the index-th picture of the run (0-based, over all
    // directories in order), or nothing past the last.
    using JobAt = std::function<std::optional<PictureJob>(size_t index)>;

    // picture is the run's picture object, configured from the profile;
    // effects the clone-effect list it was given; make_object makes the
    // further picture objects the workers use.
    // prepared holds pixels made before (nothing: none), which the pictures
    // whose clones run scripts take in their turn.
    using MakeObject = std::function<std::shared_ptr<RunPicture>()>;
    PicturePipeline(RunPicture& picture, const CCloneEffekte& effects, MakeObject make_object, JobAt job_at,
                    std::shared_ptr<PreparedPictures> prepared = nullptr);
    // Pictures taken ahead and not reached write nothing; waits for their workers.
    ~PicturePipeline();
    PicturePipeline(const PicturePipeline&) = delete;
    PicturePipeline& operator=(const PicturePipeline&) = delete;

    // The index-th picture in its turn. The run's picture object already
    // holds job's folders and record. Takes later pictures ahead, then gives
    // the result of this one: what its worker left, or DoIt now. Returns
    // what DoIt returns, with error filled likewise.
    bool DoIt(size_t index, const PictureJob& job, ErrorInfo& error);

    // False when every picture is processed in its turn.
    bool takes_pictures_ahead() const { return ahead_limit_ > 0; }
    // True while the index-th picture is taken ahead and no worker has begun
    // it yet: should its turn come first, it is taken back and processed in
    // its turn.
    bool waits_for_a_worker(size_t index) const;

    // The memory budget of the run's pictures (PictureBudget), in bytes,
    // and the most the pictures in flight and the one in its turn were
    // judged to need at once in this pipeline's life.
    uint64_t memory_budget() const { return budget_.whole(); }
    uint64_t most_memory_judged() const { return most_judged_; }

private:
    struct Ahead;

    void take_ahead(size_t index, size_t at_most, uint64_t turn_need);
    // The job's picture for a worker: the object given the job's folders, a
    // record of its own and the control picture.
    std::shared_ptr<Ahead> for_a_worker(const PictureJob& job, const std::shared_ptr<RunPicture>& object);
    // What a worker made of the picture in its turn becomes the run's
    // picture object's; returns what its DoIt returned.
    bool take_over(Ahead& done, const PictureJob& job, ErrorInfo& error);
    std::shared_ptr<RunPicture> free_object();
    void give_up(Ahead& ahead);
    // Gives up every picture in flight; they are taken again after index.
    void give_up_all(size_t index);
    void to_spare(std::shared_ptr<RunPicture> object);
    // A picture whose clone runs scripts, made in its turn with the pixels
    // made of it before.
    bool make_in_turn(size_t index, const PictureJob& job, const std::shared_ptr<Ahead>& mine, ErrorInfo& error);
    // A picture made in its turn that ran out of memory beside the pictures
    // in flight is made once more, alone; `ok` and `error` are its making's.
    bool alone_if_out_of_memory(size_t index, bool ok, ErrorInfo& error);
    uint64_t kept_bytes() const;
    // What the picture in its turn is judged to need; `alone` where its read
    // is not to be shared out between threads, for the budget's sake.
    uint64_t turn_need(bool& alone) const;

    RunPicture& picture_;
    const CCloneEffekte& effects_;
    MakeObject make_object_;
    JobAt job_at_;
    std::shared_ptr<PreparedPictures> prepared_;
    // The clones run scripts: only pixels are made ahead.
    bool only_pixels_ = false;
    size_t ahead_limit_ = 0;
    size_t next_ = 0;  // first index not yet looked at for taking ahead
    std::map<size_t, std::shared_ptr<Ahead>> in_flight_;
    std::vector<std::shared_ptr<RunPicture>> spare_;
    AheadDecision decision_;
    PictureBudget budget_;
    uint64_t in_flight_need_ = 0;  // judged need of the pictures in flight
    uint64_t most_judged_ = 0;
};

}  // namespace galvora
