#include "generation/output_record.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "foundation/temp_folder.h"
#include "generation/run_port.h"
#include "generation/run_state.h"

namespace galvora {
namespace {

namespace fs = std::filesystem;

// The run sets a picture folder up before it makes it: a picture processed
// ahead on a worker writes into the folder as soon as it sees it, which may
// be before the run's thread has come back from making it. A folder nobody
// set up still takes no new file.
TEST(OutputRecord, AFolderSetUpBeforeItIsMadeTakesNewFilesAsSoonAsItExists) {
    galvora::testing::TempFolder scratch;
    const std::string root = (scratch.path() / "out").string();
    fs::create_directories(root + "/thumbs");
    const LaufAuftrag job;
    RunPort port;
    Ausgabeaufzeichnung record(job, port);
    record.beginnen(root, {root + "/thumbs"}, {}, false, false);

    const std::string picture_folder = root + "/thumbs/beta";
    record.ordner_einrichten(picture_folder);
    fs::create_directory(picture_folder);
    EXPECT_EQ(record.zulassen(picture_folder + "/three.jpg", ""), 0);

    const std::string foreign = root + "/thumbs/made-by-someone-else";
    fs::create_directory(foreign);
    EXPECT_EQ(record.zulassen(foreign + "/three.jpg", ""), EPERM);
    record.beenden();
}

// A kind of file the record of an earlier run says nothing of is taken as
// made with the settings asked for, unless the asker says that such a
// record's files were made otherwise: then they are made anew until a run
// confirms, and the record says so from then on. A folder whose record this
// run begins holds nothing made otherwise.
TEST(OutputRecord, AKindAnEarlierRecordDoesNotNameCountsAsMadeOtherwiseWhereAsked) {
    galvora::testing::TempFolder scratch;
    const std::string root = (scratch.path() / "out").string();
    fs::create_directories(root);
    galvora::testing::write_file(root + "/" + kOutputRecordName,
                        "# Galvora: the files this program wrote into this folder\n# clones made with 1234\na.jpg\n");
    const LaufAuftrag job;
    RunPort port;
    const auto run = [&](auto&& body, bool confirm) {
        Ausgabeaufzeichnung record(job, port);
        record.beginnen(root, {root}, {root}, true, false);
        body(record);
        if (confirm) record.herstellung_bestaetigen();
        record.beenden();
    };
    // Asked, and stopped before the run confirms: made otherwise still.
    for (const bool confirm : {false, true}) {
        SCOPED_TRACE(confirm ? "confirmed" : "stopped");
        run(
            [&](Ausgabeaufzeichnung& record) {
                EXPECT_FALSE(record.anders_hergestellt(root, "clones", "1234", true));
                EXPECT_TRUE(record.anders_hergestellt(root, "clone looks", "abcd", true));
                EXPECT_FALSE(record.anders_hergestellt(root, "thumbnails", "5678"));
            },
            confirm);
    }
    const std::string text = galvora::testing::read_file(root + "/" + kOutputRecordName);
    EXPECT_NE(text.find("\n# clone looks made with abcd\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n# thumbnails made with 5678\n"), std::string::npos) << text;
    run([&](Ausgabeaufzeichnung& record) { EXPECT_FALSE(record.anders_hergestellt(root, "clone looks", "abcd", true)); },
        true);

    const std::string made = root + "/made";
    run(
        [&](Ausgabeaufzeichnung& record) {
            record.ordner_einrichten(made);
            fs::create_directory(made);
            record.ordner_einrichten(made);
            EXPECT_FALSE(record.anders_hergestellt(made, "clone looks", "abcd", true));
        },
        true);
}

}  // namespace
}  // namespace galvora
