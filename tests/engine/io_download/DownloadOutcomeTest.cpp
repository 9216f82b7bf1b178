/*
 * Runs downloads from a local test server and from file URLs, and checks both the reported outcome
 * and what is left on disk. Two tests walk through tables of failures and successes; the others
 * cover the exact size limit and a missing target folder. A round prepares the target, attaches
 * the recording handlers, starts the download and pumps the main-thread queue until an outcome
 * arrives. Listing the folder afterwards shows whether a partial file stayed behind.
 */
#include "DownloadFixture.h"

using engine::Downloader;
using engine::DownloadErrorCode;
using engine::DownloadLimits;
using engine::DownloadTask;
using namespace std::chrono_literals;
using namespace std::string_literals;

namespace {

// Binary on purpose: the earlier copy must survive byte for byte, NUL and high bytes included.
const std::string earlierCopy = "earlier copy\0\xff\x01 of the file\n"s;
// The cases with this body run with the default limits, so they depend on the default maxBytes
// being below these 5 MiB.
const std::string bigBody(5 * 1024 * 1024, 'x');

} // namespace

class DownloadOutcomeTest : public DownloadFixture {};

TEST_F(DownloadOutcomeTest, every_failure_reports_once_and_leaves_the_earlier_copy_intact) {
    std::filesystem::create_directory(folder_ / "elsewhere");
    std::string secret = (folder_ / "elsewhere" / "secret").string();
    // The file exists and can be read, so the redirect to it would succeed if the downloader
    // followed it. The case therefore tests the refusal and not a missing file.
    writeFile(secret, "must not travel through a redirect");

    // A constructor rather than an aggregate: GCC 12 at -O3 warns falsely that the strings of
    // aggregate-initialised cases may be destroyed uninitialised.
    struct Case {
        Case(const char* name, std::string path, TestHttpServer::Answer answer, DownloadErrorCode expected,
             long httpStatus = 0, std::string url = "", bool stalls = false)
            : name(name), path(std::move(path)), answer(std::move(answer)), expected(expected),
              httpStatus(httpStatus), url(std::move(url)), stalls(stalls) {}
        const char* name;
        // Empty when the test server plays no part; no answer is then registered and url is used
        // instead.
        std::string path;
        TestHttpServer::Answer answer;
        DownloadErrorCode expected;
        // Zero when no HTTP status was received. A failure after the status line keeps it, so a
        // body that breaks off is still reported with 200 and a refused redirect with 302.
        long httpStatus;
        // Overrides the server's address for path when it is not empty.
        std::string url;
        // Marks answers that never finish, for which the round shortens its timeouts.
        bool stalls;
    };
    // Of the two oversized bodies the second carries no Content-Length, so its size can be noticed
    // only while the bytes arrive. The chunked one is truncated because its closing chunk of size
    // zero never comes, and the slow one announces 100 bytes but delivers 10.
    const std::vector<Case> cases = {
        {"not found",
         "/missing",
         {TestHttpServer::response(404, "gone")},
         DownloadErrorCode::HttpStatus,
         404},
        {"server error",
         "/error",
         {TestHttpServer::response(500, "oops")},
         DownloadErrorCode::HttpStatus,
         500},
        {"status 300 without a location",
         "/choices",
         {TestHttpServer::response(300, "pick")},
         DownloadErrorCode::HttpStatus,
         300},
        {"no answer at all", "/silent", {"", true}, DownloadErrorCode::TimedOut, 0, "", true},
        {"body stops coming",
         "/slow",
         {"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nonly ten b", true},
         DownloadErrorCode::TimedOut,
         200,
         "",
         true},
        {"closed before the announced length",
         "/short",
         {"HTTP/1.1 200 OK\r\nContent-Length: 1000\r\nConnection: close\r\n\r\nonly ten b"},
         DownloadErrorCode::Truncated,
         200},
        {"closed inside a chunked body",
         "/chunked",
         {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n5\r\nhello\r\n"},
         DownloadErrorCode::Truncated,
         200},
        {"announced size over the limit",
         "/big",
         {TestHttpServer::response(200, bigBody)},
         DownloadErrorCode::TooLarge,
         200},
        {"unannounced size over the limit",
         "/big-unannounced",
         {"HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + bigBody},
         DownloadErrorCode::TooLarge,
         200},
        {"redirect loop",
         "/loop",
         {TestHttpServer::response(302, "", "Location: /loop\r\n")},
         DownloadErrorCode::TooManyRedirects,
         302},
        {"redirect to a file URL",
         "/to-file",
         {TestHttpServer::response(302, "", "Location: file://" + secret + "\r\n")},
         DownloadErrorCode::InvalidUrl,
         302},
        {"refused connection",
         "",
         {},
         DownloadErrorCode::ConnectionFailed,
         0,
         "http://127.0.0.1:" + std::to_string(unusedLocalPort()) + "/x"},
        {"scheme not allowed", "", {}, DownloadErrorCode::InvalidUrl, 0, "ftp://127.0.0.1/x"},
        {"file URL of a missing file",
         "",
         {},
         DownloadErrorCode::TransferFailed,
         0,
         "file://" + (folder_ / "elsewhere" / "nothing").string()},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.path.empty()) {
            server_.answer(c.path, c.answer);
        }
        // Written anew in each round, so damage done by one case cannot show up in the next.
        writeFile(path("target.json"), earlierCopy);
        DownloadLimits limits;
        // Only the stalling cases are meant to time out. The others keep the default limits, since
        // half a second could turn a slow run into a false TimedOut.
        if (c.stalls) {
            limits.connectTimeout = 500ms;
            limits.totalTimeout = 500ms;
        }
        Downloader downloader(limits);
        DownloadOutcomes outcomes;
        record(downloader, outcomes);
        DownloadTask task{c.url.empty() ? server_.url(c.path) : c.url, path("target.json"), c.name};

        downloader.download(task);
        pumpUntil([&] { return outcomes.count() > 0; });
        // The loop above stops at the first outcome. One more pass lets a second report that is
        // already queued arrive, so the count of one below can catch it.
        engine::MainThreadQueue::shared().runPending();

        ASSERT_EQ(outcomes.errors.size(), 1u);
        EXPECT_TRUE(outcomes.successes.empty());
        const auto& [reported, error] = outcomes.errors.front();
        EXPECT_EQ(reported.identifier, task.identifier);
        EXPECT_EQ(reported.storagePath, task.storagePath);
        EXPECT_EQ(error.code, c.expected) << error.message;
        EXPECT_EQ(error.httpStatus, c.httpStatus) << error.message;
        EXPECT_FALSE(error.message.empty());
        EXPECT_EQ(readFile(path("target.json")), earlierCopy);
        // Besides the target only the folder made above may exist: a temporary or partial file
        // would show up here.
        EXPECT_EQ(filesInFolder(), (std::vector<std::string>{"elsewhere", "target.json"}));
    }
    // The first request and each followed redirect hit the server once, so a limit of 5, for
    // example, allows at most 6 hits.
    EXPECT_LE(server_.hits("/loop"), DownloadLimits{}.maxRedirects + 1);
}

TEST_F(DownloadOutcomeTest, a_complete_success_replaces_or_creates_the_target) {
    std::string source = path("source.bin");
    // The s suffix keeps the bytes after the NUL; as a plain literal the string would end there.
    std::string sourceBytes = "file bytes\0\x80\xfe"s;
    writeFile(source, sourceBytes);
    server_.answer("/ok", {TestHttpServer::response(200, "{\"fresh\": true}")});
    // The redirect leads to /ok, so the target must hold the body of the second answer.
    server_.answer("/moved", {TestHttpServer::response(301, "", "Location: /ok\r\n")});
    server_.answer("/empty", {TestHttpServer::response(200, "")});

    struct Case {
        const char* name;
        std::string url;
        // Whether the target exists before the download, which tells replacing from creating.
        bool hadCopy;
        std::string expected;
    };
    // An empty body counts as a complete success: the earlier copy gives way to a file of zero
    // bytes and is not kept.
    const std::vector<Case> cases = {
        {"over an earlier copy", server_.url("/ok"), true, "{\"fresh\": true}"},
        {"without an earlier copy", server_.url("/ok"), false, "{\"fresh\": true}"},
        {"through a redirect", server_.url("/moved"), true, "{\"fresh\": true}"},
        {"an empty body", server_.url("/empty"), true, ""},
        {"a file URL", "file://" + source, true, sourceBytes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the result of the previous round; removing a file that is not there is no error.
        std::filesystem::remove(path("target.json"));
        if (c.hadCopy) {
            writeFile(path("target.json"), earlierCopy);
        }
        Downloader downloader;
        DownloadOutcomes outcomes;
        record(downloader, outcomes);

        downloader.download({c.url, path("target.json"), "id"});
        pumpUntil([&] { return outcomes.count() > 0; });

        // The text after << is evaluated only when the check fails. There may be no error even
        // then, if the wait ran out of time, hence the test for empty.
        ASSERT_EQ(outcomes.successes.size(), 1u)
            << (outcomes.errors.empty() ? "" : outcomes.errors[0].second.message);
        EXPECT_EQ(outcomes.successes[0].identifier, "id");
        EXPECT_EQ(outcomes.successes[0].storagePath, path("target.json"));
        EXPECT_EQ(readFile(path("target.json")), c.expected);
        EXPECT_EQ(filesInFolder(), (std::vector<std::string>{"source.bin", "target.json"}));
    }
}

TEST_F(DownloadOutcomeTest, the_size_limit_admits_exactly_its_own_size) {
    server_.answer("/at-limit", {TestHttpServer::response(200, std::string(1000, 'a'))});
    // One byte over the limit and without a Content-Length, so the excess shows only when byte
    // 1001 arrives. Together with the 1000 bytes above this pins the limit from both sides.
    server_.answer("/past-limit", {"HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + std::string(1001, 'a')});
    DownloadLimits limits;
    limits.maxBytes = 1000;
    Downloader downloader(limits);
    DownloadOutcomes outcomes;
    record(downloader, outcomes);

    downloader.download({server_.url("/at-limit"), path("a"), "a"});
    downloader.download({server_.url("/past-limit"), path("b"), "b"});
    // Both downloads share one downloader and one set of outcomes. Successes and errors go to
    // separate lists, so it does not matter which finishes first.
    pumpUntil([&] { return outcomes.count() == 2; });

    ASSERT_EQ(outcomes.successes.size(), 1u);
    EXPECT_EQ(outcomes.successes[0].identifier, "a");
    ASSERT_EQ(outcomes.errors.size(), 1u);
    EXPECT_EQ(outcomes.errors[0].second.code, DownloadErrorCode::TooLarge);
    // The rejected download must leave neither a target nor a partial file.
    EXPECT_EQ(filesInFolder(), std::vector<std::string>{"a"});
}

TEST_F(DownloadOutcomeTest, a_target_folder_that_does_not_exist_is_a_local_file_error) {
    server_.answer("/ok", {TestHttpServer::response(200, "x")});
    Downloader downloader;
    DownloadOutcomes outcomes;
    record(downloader, outcomes);

    downloader.download({server_.url("/ok"), path("no-such-folder/target.json"), "id"});
    pumpUntil([&] { return outcomes.count() > 0; });

    ASSERT_EQ(outcomes.errors.size(), 1u);
    EXPECT_EQ(outcomes.errors[0].second.code, DownloadErrorCode::LocalFileError);
    // No request may reach the server: the missing folder has to be noticed before anything is
    // fetched.
    EXPECT_EQ(server_.hits("/ok"), 0);
}
