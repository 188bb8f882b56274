// A decoration folder of the user's own (~/mydeco with its GIFs), chosen on
// the decoration page with its button, is copied into the user's own
// decoration pool after a notice that says where, and the profile names the
// copy: the run from the window copies its pictures into the gallery, and
// the batch run of the saved profile makes the same gallery. Hidden files,
// files of other kinds and links stay behind, and what the user keeps
// private (the folder, a picture) stays private in the pool and in the
// gallery.
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>

#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/language.h"
#include "foundation/messages.h"
#include "foundation/read_gate.h"
#include "gui/options_view_support.h"
#include "gui/window_input.h"
#include "gui/window_test_support.h"
#include "options/options_dialog.h"

namespace galvora::testing {
namespace {

constexpr int kBoxDeco = 5;

class DecorationFolder : public WindowTest {};

TEST_F(DecorationFolder, ChosenOnThePageItServesTheRunFromTheWindowAndTheBatchRun) {
    start_over_base();
    const fs::path mine = tmp.path() / "home" / "mydeco";
    std::vector<std::string> gifs;
    for (const auto& entry : fs::directory_iterator(fs::path(GALVORA_BIN_DIR) / "decopool" / "standard")) {
        fs::create_directories(mine);
        fs::copy_file(entry.path(), mine / entry.path().filename());
        gifs.push_back(entry.path().filename().string());
    }
    std::sort(gifs.begin(), gifs.end());
    ASSERT_EQ(gifs.size(), 10u);
    const auto mode = [](const fs::path& path) {
        struct stat st {};
        EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
        return st.st_mode & 07777;
    };
    for (const std::string& gif : gifs) fs::permissions(mine / gif, fs::perms(0644));
    const std::string& private_gif = gifs.front();
    fs::permissions(mine / private_gif, fs::perms(0600));
    fs::permissions(mine, fs::perms(0700));
    fs::copy_file(mine / gifs.front(), mine / ".versteckt.gif");
    write_file(mine / "notizen.txt", "keine Deko\n");
    fs::create_directories(tmp.path() / "privat");
    fs::copy_file(mine / gifs.front(), tmp.path() / "privat" / "geheim.gif");
    fs::create_symlink(tmp.path() / "privat" / "geheim.gif", mine / "link.gif");
    const fs::path copy = fs::path(eigener_dekopool()) / "mydeco";

    through_options_menu([&](OptionenDialog& view) {
        click_tree_node(view, kBoxDeco);
        ASSERT_EQ(view.model().sichtbare_box(), kBoxDeco);
        QWidget* choose = page_widget(view, PageSlot::CDeko1, "DekoSammelpfadFestlegen");
        EXPECT_TRUE(when_modal<QDialog>(
            [&](QDialog* dialog) {
                auto* files = dialog->findChild<QFileDialog*>();
                ASSERT_NE(files, nullptr);
                // Into the folder, then Choose: the folder open is the one chosen.
                files->setDirectory(QString::fromStdString(mine.string()));
                QMetaObject::invokeMethod(files, "accept");
            },
            [&] { click_through_window(choose); }));
        QApplication::setActiveWindow(&view);
        auto* source = qobject_cast<QLineEdit*>(page_widget(view, PageSlot::CDeko1, "DekoSammelPfad"));
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(source->text().toStdString(), copy.string());
        // Saved, so that the batch run has it too.
        click_tree_node(view, kBoxProfile);
        click_through_window(page_widget(view, PageSlot::CProfil1, "profil_speichern"));
        click_through_window(view.widget("OK"));
        EXPECT_FALSE(view.isVisible());
    });
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].text,
              platzhalter_ersetzen(inq("Msg", "MsgDecoSourceCopied"), {mine.string(), copy.string()}));
    messages.boxes.clear();
    std::vector<std::string> copied;
    for (const auto& entry : fs::directory_iterator(copy)) copied.push_back(entry.path().filename().string());
    std::sort(copied.begin(), copied.end());
    EXPECT_EQ(copied, gifs);
    EXPECT_EQ(mode(copy), 0700u);
    for (const std::string& gif : gifs) EXPECT_EQ(mode(copy / gif), gif == private_gif ? 0600u : 0644u) << gif;
    const std::string profile =
        read_file(tmp.path() / "data" / "galvora" / "profiles" / (kProfile + std::string(".qvp")));
    EXPECT_NE(profile.find("DECO_SOURCE=" + copy.string() + "\r\n"), std::string::npos);

    QApplication::setActiveWindow(&window());
    click_through_window(window().startknopf());
    EXPECT_FALSE(model().RunInProgress);
    for (const test::ShownBox& box : messages.boxes) ADD_FAILURE() << "message: " << box.text;
    for (const std::string& gif : gifs) {
        EXPECT_EQ(read_file(out / "deco" / gif), read_file(mine / gif)) << gif;
        EXPECT_EQ(mode(out / "deco" / gif), gif == private_gif ? 0600u : 0644u) << gif;
    }
    const std::vector<std::string> files = expect_same_as_batch_run();
    EXPECT_EQ(std::count_if(files.begin(), files.end(), [](const std::string& f) { return f.rfind("deco/", 0) == 0; }),
              10);
}

}  // namespace
}  // namespace galvora::testing
