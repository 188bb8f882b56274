// The update query against a server of the test's own on the loopback: the
// reply rules, the status check, the byte limit, redirects and a server that
// never answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_test_support.h"
#include "app/update_query.h"
#include "platform/loopback_http_server.h"

namespace galvora::testing {
namespace {

// TearDown sets the address back to "" and the time limit back to 0, so that one test's server or
// limit never reaches the next test.
class UpdateQuery : public AppTest {
protected:
    void TearDown() override {
        set_update_adresse("");
        set_update_zeitlimit_ms(0);
        AppTest::TearDown();
    }

    // Points the query at the server and runs it as the button does.
    UpdateAuskunft ask(const LoopbackHttpServer& server) {
        // The server's url points at the loopback port it listens on.
        set_update_adresse(server.url());
        return update_abfragen();
    }
};

// The raw reply the server sends, and the result the query must make of it.
struct ReplyCase {
    const char* what;
    std::string raw;
    bool available;
    std::string release;
    std::string beta;
};

// The body is trimmed of blanks at both ends and split at the first semicolon, and an empty beta
// reads "Keine". A body of more than 50 bytes, an empty body, a status other than 200 or a missing
// status line gives no information.
TEST_F(UpdateQuery, ReplyRulesAgainstALoopbackServer) {
    // "2.11.3;" is 7 bytes, and 43 more make 50, the longest body still read.
    const std::string fifty = "2.11.3;" + std::string(43, 'b');  // 50 bytes
    ASSERT_EQ(fifty.size(), 50u);
    const std::vector<ReplyCase> cases = {
        {"release and beta", http_reply("200 OK", "2.11.3;2.12.0"), true, "2.11.3", "2.12.0"},
        {"a release and an empty beta", http_reply("200 OK", "2.1;"), true, "2.1", "Keine"},
        {"no semicolon at all", http_reply("200 OK", "2.11.3"), true, "2.11.3", "Keine"},
        {"blanks around the whole and inside the beta", http_reply("200 OK", "  2.11.3;2.12.0 beta 1  "), true,
         "2.11.3", "2.12.0 beta 1"},
        {"a blank before the semicolon stays with the release", http_reply("200 OK", "2.11.3 ; 2.12"), true,
         "2.11.3 ", " 2.12"},
        {"a line break is no blank", http_reply("200 OK", "2.11.3;2.12.0\r\n"), true, "2.11.3", "2.12.0\r\n"},
        {"a third field is ignored", http_reply("200 OK", "2.11.3;2.12.0;x"), true, "2.11.3", "2.12.0"},
        {"exactly 50 bytes", http_reply("200 OK", fifty), true, "2.11.3", std::string(43, 'b')},
        {"51 bytes", http_reply("200 OK", fifty + "b"), false, "", ""},
        {"a long page", http_reply("200 OK", std::string(5000, 'x')), false, "", ""},
        {"an empty body", http_reply("200 OK", ""), false, "", ""},
        {"only blanks are read, so the release is empty", http_reply("200 OK", "   "), true, "", "Keine"},
        {"no release before the semicolon", http_reply("200 OK", ";2.12.0"), true, "", "2.12.0"},
        {"a short Not Found page", http_reply("404 Not Found", "Not Found"), false, "", ""},
        {"a server error", http_reply("500 Internal Server Error", "2.11.3;"), false, "", ""},
        {"a redirect is not followed", http_reply("302 Found", "2.9;", "Location: /galvora/other.txt\r\n"), false, "",
         ""},
        {"no status line at all", "2.11.3;2.12.0", false, "", ""},
    };
    for (const ReplyCase& c : cases) {
        // A fresh server for each case, so that its request count belongs to this case alone.
        LoopbackHttpServer server(c.raw);
        const UpdateAuskunft got = ask(server);
        EXPECT_EQ(got.verfuegbar, c.available) << c.what;
        if (c.available) {
            EXPECT_EQ(got.release, c.release) << c.what;
            EXPECT_EQ(got.beta, c.beta) << c.what;
        }
        // Each query sends exactly one request, including for a redirect, which is not followed.
        EXPECT_EQ(server.requests(), 1) << c.what;
    }
}

TEST_F(UpdateQuery, AsksAsGalvoraAndBypassesCaches) {
    LoopbackHttpServer server(http_reply("200 OK", "2.11.3;"));
    ask(server);
    const std::string request = server.last_request();
    // rfind with position 0 is a starts-with test: the request line must open the request.
    EXPECT_EQ(request.rfind("GET /galvora/version.txt HTTP/1.1\r\n", 0), 0u) << request;
    EXPECT_NE(request.find("User-Agent: Galvora\r\n"), std::string::npos) << request;
    EXPECT_NE(request.find("Cache-Control: no-cache\r\n"), std::string::npos) << request;
}

TEST_F(UpdateQuery, GivesUpOnAServerThatNeverAnswers) {
    // With a limit of 300 ms, a server that takes the request and never replies ends the query
    // quickly.
    set_update_zeitlimit_ms(300);
    LoopbackHttpServer server("", /*silent=*/true);
    EXPECT_FALSE(ask(server).verfuegbar);
    EXPECT_EQ(server.requests(), 1);
}

TEST_F(UpdateQuery, NothingListeningAndUnusableAddresses) {
    std::string closed_port;
    {
        // The server is destroyed at the end of the block, so its url names a port with nothing
        // listening.
        LoopbackHttpServer server(http_reply("200 OK", "1;"));
        closed_port = server.url();
    }
    for (const std::string& address : {closed_port, std::string("ftp://127.0.0.1/version.txt"),
                                       std::string("file:///etc/hostname"), std::string("")}) {
        // The empty entry is queried as the text "not an address". The ftp and file schemes fail
        // like the closed port.
        set_update_adresse(address.empty() ? "not an address" : address);
        EXPECT_FALSE(update_abfragen().verfuegbar) << address;
    }
}

TEST_F(UpdateQuery, SaysWhyNoInformationCameBack) {
    std::string closed_port;
    {
        LoopbackHttpServer server(http_reply("200 OK", "1;"));
        closed_port = server.url();
    }
    struct Why {
        const char* what;
        std::string address;  // empty: the server's own
        std::string raw;
        UpdateGrund reason;
        std::string detail;
    };
    // Each failure reason has its detail. A bad reply names its HTTP status and, for status 200,
    // the byte count, with "> 50 Bytes" for an over-long body.
    const std::vector<Why> cases = {
        {"nothing listening", closed_port, "", UpdateGrund::keine_verbindung, ""},
        {"no address at all", "not an address", "", UpdateGrund::keine_verbindung, ""},
        {"a Not Found page", "", http_reply("404 Not Found", "Not Found"), UpdateGrund::falsche_antwort, "HTTP 404"},
        {"a long page", "", http_reply("200 OK", std::string(5000, 'x')), UpdateGrund::falsche_antwort,
         "HTTP 200, > 50 Bytes"},
        {"an empty body", "", http_reply("200 OK", ""), UpdateGrund::falsche_antwort, "HTTP 200, 0 Bytes"},
        {"a version note", "", http_reply("200 OK", "2.1;"), UpdateGrund::unbekannt, ""},
    };
    for (const Why& c : cases) {
        LoopbackHttpServer server(c.raw);
        set_update_adresse(c.address.empty() ? server.url() : c.address);
        const UpdateAuskunft got = update_abfragen();
        // A reply that is read leaves the reason at unbekannt with no detail, so availability and
        // that reason go together.
        EXPECT_EQ(got.verfuegbar, c.reason == UpdateGrund::unbekannt) << c.what;
        EXPECT_EQ(got.grund, c.reason) << c.what;
        EXPECT_EQ(got.einzelheit, c.detail) << c.what;
    }

    // A silent server is reported as keine_antwort, apart from a refused connection.
    set_update_zeitlimit_ms(300);
    LoopbackHttpServer silent("", /*silent=*/true);
    set_update_adresse(silent.url());
    EXPECT_EQ(update_abfragen().grund, UpdateGrund::keine_antwort);
}

TEST_F(UpdateQuery, TheMessageNamesTheServerAndTheReason) {
    set_update_adresse("https://user@updates.example.org:8443/galvora/version.txt?x=1");
    // The limit of 2500 ms appears in MsgInfoNoAnswer as "3".
    set_update_zeitlimit_ms(2500);
    UpdateAuskunft none;
    none.grund = UpdateGrund::keine_verbindung;
    update_melden(none);
    none.grund = UpdateGrund::keine_antwort;
    update_melden(none);
    none.grund = UpdateGrund::falsche_antwort;
    none.einzelheit = "HTTP 500";
    update_melden(none);
    ASSERT_EQ(port.boxes.size(), 3u);
    // Only the host and port of the address are shown. The scheme, the user, the path and the
    // query are dropped.
    const std::string server = "updates.example.org:8443";
    EXPECT_EQ(port.boxes[0].text, msg("MsgInfoNoConnection", {server}));
    EXPECT_EQ(port.boxes[1].text, msg("MsgInfoNoAnswer", {server, "3"}));
    EXPECT_EQ(port.boxes[2].text, msg("MsgInfoBadAnswer", {server, "HTTP 500"}));
    for (const auto& box : port.boxes) {
        EXPECT_EQ(box.style, MB_ICON_INFORMATION);
        // Each failure message begins with the plain MsgInfoNotAvailable text.
        EXPECT_EQ(box.text.rfind(msg("MsgInfoNotAvailable"), 0), 0u) << box.text;
    }
    // An address that cannot be parsed is named as it stands.
    EXPECT_EQ(update_server("not an address"), "not an address");
}

TEST_F(UpdateQuery, TheBuildAddressIsHttps) {
    EXPECT_EQ(update_adresse().rfind("https://", 0), 0u) << update_adresse();
}

TEST_F(UpdateQuery, ShowsTheVersionsOrThatNoneCouldBeFound) {
    // The fields are given in order: available, release, beta, reason, detail. A
    // default-constructed result gives the plain not-available message.
    update_melden({true, "2.11.3", "Keine", UpdateGrund::unbekannt, ""});
    update_melden({});
    ASSERT_EQ(port.boxes.size(), 2u);
    EXPECT_EQ(port.boxes[0].text, "Downloadbare Version: 2.11.3\r\n\r\nVerfügbare Beta-Version: Keine");
    EXPECT_EQ(port.boxes[0].style, MB_ICON_INFORMATION);
    EXPECT_EQ(port.boxes[0].title, program_title());
    EXPECT_EQ(port.boxes[1].text, msg("MsgInfoNotAvailable"));
    EXPECT_EQ(port.boxes[1].style, MB_ICON_INFORMATION);
}

}  // namespace
}  // namespace galvora::testing
