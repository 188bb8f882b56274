// Pictures taken ahead of their turn: each picture's file appears only in its
// turn, and what was found on disk is what the serial run finds; a record that
// changed before the turn, or a run that ends early, leaves nothing of the work
// done ahead. The picture objects write one small file per picture through the
// program's file writer (which holds the file back until the turn). The
// decision to take pictures ahead, over runs whose hand-over costs what the
// test says, takes them ahead again after a slow stretch.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <set>
#include <thread>

#include "foundation/text_codec.h"
#include "foundation/worker_threads.h"
#include "generation/picture_pipeline.h"
#include "generation_test_support.h"
#include "image/image_file_record.h"
#include "image/picture_type.h"
#include "profile/clone_effect_list.h"

namespace galvora {
namespace {

namespace fs = std::filesystem;
using testing::GenerationTest;
using testing::RecordingPicture;

class AheadPicture : public RecordingPicture {
public:
    bool supports_processing_ahead() const override { return true; }
    void take_results(RunPicture& other) override {
        auto& o = dynamic_cast<AheadPicture&>(other);
        thread = o.thread;
        found_existing = o.found_existing;
        others_running = o.others_running;
    }
    bool DoIt(ErrorInfo& error) override {
        const int running = ++active;
        struct Done {
            ~Done() { --active; }
        } done;
        others_running = running - 1;
        thread = std::this_thread::get_id();
        // A little work, so that the pipeline finds taking pictures ahead worth it.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        const fs::path file = fs::path(clone_pfad) / (record->CDateiname + ".txt");
        found_existing = fs::exists(file);
        std::error_code ec;
        const bool written = write_file_atomic(file, record->ODateiname, ec);
        record->CBytes = written ? 1 : -1;
        error = written ? ErrorInfo{} : ErrorInfo{75, "DoIt", "write"};
        return written;
    }

    std::thread::id thread;
    bool found_existing = false;
    int others_running = 0;  // pictures being processed elsewhere when this one started
    static inline std::atomic<int> active{0};
};

// A picture object that needs the record's width in megabytes; the picture
// named `hungry` runs out of memory the first time, on a worker thread.
class BudgetPicture : public AheadPicture {
public:
    uint64_t memory_need(bool) const override { return record ? static_cast<uint64_t>(record->ODimX) << 20 : 0; }
    bool DoIt(ErrorInfo& error) override {
        if (record->ODateiname == hungry && std::this_thread::get_id() != run_thread && !starved.exchange(true)) {
            error = ErrorInfo{7, "DoIt", "Out of memory"};
            return false;
        }
        return AheadPicture::DoIt(error);
    }
    static inline std::string hungry;
    static inline std::thread::id run_thread;
    static inline std::atomic<bool> starved{false};
};

class PicturePipelineTest : public GenerationTest {
protected:
    void SetUp() override {
        GenerationTest::SetUp();
        set_run_picture_factory([] { return std::make_shared<AheadPicture>(); });
        picture.ClonenDurchführen(true);
        for (int i = 0; i < 12; ++i) add("p" + std::to_string(i));
    }

    void add(const std::string& name) {
        PictureJob job;
        job.original_folder = base.string();
        job.clone_folder = out.string();
        job.record = std::make_shared<ZNImageFile>();
        job.record->ODateiname = name;
        job.record->ODateiart = "jpg";
        job.record->OBildtyp = picture_type::jpeg;
        job.record->CBildtyp = picture_type::jpeg;
        job.record->TBildtyp = picture_type::jpeg;
        job.record->CDateiname = name;
        job.record->CDateiart = "txt";
        jobs.push_back(job);
    }

    PicturePipeline::JobAt job_at() {
        return [this](size_t i) -> std::optional<PictureJob> {
            if (i >= jobs.size()) return std::nullopt;
            return jobs[i];
        };
    }

    // Before picture i's turn: when it was taken ahead, a worker has begun
    // it. How soon a worker starts is the machine's affair, and a picture no
    // worker has begun is taken back and processed in its turn.
    static void begun_if_taken_ahead(const PicturePipeline& pipeline, size_t i) {
        while (pipeline.waits_for_a_worker(i)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    // Picture i in its turn, as the run gives it to its picture object.
    bool turn(PicturePipeline& pipeline, size_t i) {
        begun_if_taken_ahead(pipeline, i);
        picture.ClonePfad(jobs[i].clone_folder);
        picture.ImageFile(jobs[i].record);
        ErrorInfo error;
        return pipeline.DoIt(i, jobs[i], error);
    }

    bool written(const std::string& name) const { return fs::exists(out / (name + ".txt")); }

    AheadPicture picture;
    CCloneEffekte effects;
    std::vector<PictureJob> jobs;
};

TEST_F(PicturePipelineTest, EachPictureAppearsInItsTurnWithItsRecordFilled) {
    ::setenv("GALVORA_SERIAL", "0", 1);
    PicturePipeline pipeline(picture, effects, run_picture_factory(), job_at());
    ::unsetenv("GALVORA_SERIAL");
    ASSERT_EQ(pipeline.takes_pictures_ahead(), worker_count() > 0);
    size_t ahead = 0;
    for (size_t i = 0; i < jobs.size(); ++i) {
        EXPECT_TRUE(turn(pipeline, i));
        // This picture's file and those before it exist, none after it.
        for (size_t j = 0; j < jobs.size(); ++j) {
            EXPECT_EQ(written("p" + std::to_string(j)), j <= i) << "turn " << i << ", file " << j;
        }
        EXPECT_EQ(jobs[i].record->CBytes, 1);
        EXPECT_FALSE(picture.found_existing);
        if (picture.thread != std::this_thread::get_id()) ++ahead;
    }
    if (worker_count() > 0) {
        EXPECT_GT(ahead, jobs.size() / 2);
    }
}

TEST_F(PicturePipelineTest, AFileOfAnEarlierPictureIsFoundAsInTheSerialRun) {
    // Pictures 3 and 4 write the same file: 4 must find the one 3 wrote.
    jobs[4].record->CDateiname = "p3";
    ::setenv("GALVORA_SERIAL", "0", 1);
    PicturePipeline pipeline(picture, effects, run_picture_factory(), job_at());
    ::unsetenv("GALVORA_SERIAL");
    for (size_t i = 0; i < jobs.size(); ++i) {
        EXPECT_TRUE(turn(pipeline, i));
        EXPECT_EQ(picture.found_existing, i == 4) << "picture " << i;
    }
}

TEST_F(PicturePipelineTest, WorkAheadIsPutAsideWhenTheRecordChangedOrTheRunEnds) {
    ::setenv("GALVORA_SERIAL", "0", 1);
    {
        PicturePipeline pipeline(picture, effects, run_picture_factory(), job_at());
        ::unsetenv("GALVORA_SERIAL");
        EXPECT_TRUE(turn(pipeline, 0));
        // Picture 1 was taken ahead under its old name; its turn sees the new one.
        jobs[1].record->CDateiname = "renamed";
        EXPECT_TRUE(turn(pipeline, 1));
        EXPECT_TRUE(written("renamed"));
        EXPECT_EQ(picture.thread, std::this_thread::get_id());
        EXPECT_TRUE(turn(pipeline, 2));
        // The run ends here: the pictures taken ahead write nothing.
    }
    EXPECT_TRUE(written("p0"));
    EXPECT_TRUE(written("p2"));
    for (const std::string name : {"p1", "p3", "p4", "p5", "p11"}) EXPECT_FALSE(written(name)) << name;
    // Nor do temporary files stay behind.
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(out)) files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 3u);
}

// The picture in its turn is made on the run's thread, with its file and
// record, also with every picture that can be taken ahead in flight (they
// wait on their workers for their turns).
TEST_F(PicturePipelineTest, APictureInItsTurnIsMadeOnTheRunsThread) {
    ::setenv("GALVORA_SERIAL", "0", 1);
    PicturePipeline pipeline(picture, effects, run_picture_factory(), job_at(), nullptr);
    ::unsetenv("GALVORA_SERIAL");
    ASSERT_TRUE(turn(pipeline, 0));
    EXPECT_TRUE(written("p0"));
    EXPECT_EQ(jobs[0].record->CBytes, 1);
    EXPECT_EQ(picture.thread, std::this_thread::get_id());
    for (size_t i = 1; i <= 10; ++i) ASSERT_TRUE(turn(pipeline, i));
    EXPECT_TRUE(written("p10"));
}

TEST_F(PicturePipelineTest, PicturesInMemoryStayWithinTheBudgetAndNoneIsLostForMemory) {
    if (worker_count() == 0) GTEST_SKIP() << "no worker threads";
    set_run_picture_factory([] { return std::make_shared<BudgetPicture>(); });
    // 30 MB each within 100 MB, of which the pictures take 75: the picture
    // in its turn and one ahead. Picture 6 needs more than the whole budget;
    // picture 9 runs out of memory when it is first taken ahead.
    for (PictureJob& job : jobs) job.record->ODimX = 30;
    jobs[6].record->ODimX = 150;
    BudgetPicture::hungry = "p9";
    BudgetPicture::run_thread = std::this_thread::get_id();
    BudgetPicture::starved = false;
    BudgetPicture own;
    own.ClonenDurchführen(true);
    testing::ScopedEnv env;
    env.set("GALVORA_MEMORY_BUDGET", "100");
    env.set("GALVORA_SERIAL", "0");
    PicturePipeline pipeline(own, effects, run_picture_factory(), job_at());
    EXPECT_EQ(pipeline.memory_budget(), uint64_t{100} << 20);
    for (size_t i = 0; i < jobs.size(); ++i) {
        begun_if_taken_ahead(pipeline, i);
        own.ClonePfad(jobs[i].clone_folder);
        own.ImageFile(jobs[i].record);
        ErrorInfo error;
        EXPECT_TRUE(pipeline.DoIt(i, jobs[i], error)) << "picture " << i << ": " << error.description;
        EXPECT_LE(own.others_running, 1) << "picture " << i;
        if (i == 6 || i == 9) {
            EXPECT_EQ(own.others_running, 0) << "picture " << i << " alone";
        }
    }
    EXPECT_TRUE(BudgetPicture::starved);
    // Only the picture larger than the budget was judged to pass it.
    EXPECT_EQ(pipeline.most_memory_judged(), uint64_t{150} << 20);
    for (size_t i = 0; i < jobs.size(); ++i) EXPECT_TRUE(written("p" + std::to_string(i))) << i;
}

TEST_F(PicturePipelineTest, GalvoraSerialProcessesEveryPictureInItsTurn) {
    ::setenv("GALVORA_SERIAL", "1", 1);
    PicturePipeline pipeline(picture, effects, run_picture_factory(), job_at());
    ::unsetenv("GALVORA_SERIAL");
    EXPECT_FALSE(pipeline.takes_pictures_ahead());
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(turn(pipeline, i));
        EXPECT_EQ(picture.thread, std::this_thread::get_id());
    }
}

// The decision to take pictures ahead, over a run of `count` pictures whose
// work takes 2 ms each and whose hand-over from a worker takes
// hand_over_us(index): the pictures in flight are those after the one in its
// turn, taken as the pipeline takes them (in order, at most `limit` ahead).
// Gives, per picture, whether it was taken ahead.
std::vector<bool> decided(size_t count, const std::function<double(size_t)>& hand_over_us) {
    constexpr size_t limit = 8;
    AheadDecision decision;
    std::vector<bool> ahead(count, false);
    std::set<size_t> in_flight;
    size_t next = 0;
    for (size_t index = 0; index < count; ++index) {
        const bool mine = in_flight.erase(index) > 0;
        next = std::max(next, index + 1);
        const size_t wanted = std::min(decision.in_flight(index, limit), limit);
        for (; in_flight.size() < wanted && next < count && next <= index + limit; ++next) {
            in_flight.insert(next);
            ahead[next] = true;
        }
        if (mine) {
            decision.taken_over(2000, hand_over_us(index));
        } else {
            decision.in_turn(2000);
        }
    }
    return ahead;
}

size_t taken_ahead(const std::vector<bool>& ahead, size_t from, size_t to) {
    return static_cast<size_t>(std::count(ahead.begin() + static_cast<std::ptrdiff_t>(from),
                                          ahead.begin() + static_cast<std::ptrdiff_t>(to), true));
}

TEST(AheadDecision, TakingPicturesAheadResumesAfterASlowStretch) {
    // Handing pictures over takes four times their work for the first 300
    // pictures (a machine busy with other work), then a twentieth of it.
    const std::vector<bool> ahead = decided(3000, [](size_t index) { return index < 300 ? 8000.0 : 100.0; });
    EXPECT_LT(taken_ahead(ahead, 100, 300), 100u) << "the slow hand-over is noticed";
    EXPECT_GE(taken_ahead(ahead, 1000, 3000), 1990u) << "the workers take the pictures again";
}

TEST(AheadDecision, WhileHandingOverStaysSlowItIsStillTriedAgainAndAgain) {
    const std::vector<bool> ahead = decided(6000, [](size_t) { return 8000.0; });
    EXPECT_LT(taken_ahead(ahead, 0, 6000), 600u) << "most pictures are made in their turn";
    for (size_t from = 0; from + 1100 <= 6000; from += 1100)
        EXPECT_GT(taken_ahead(ahead, from, from + 1100), 0u) << "pictures " << from << " to " << from + 1100;
}

TEST(AheadDecision, PicturesWorthHandingOverAreAllTakenAhead) {
    const std::vector<bool> ahead = decided(3000, [](size_t) { return 100.0; });
    EXPECT_EQ(taken_ahead(ahead, 0, 3000), 2999u) << "all but the first";
}

}  // namespace
}  // namespace galvora
