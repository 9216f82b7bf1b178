#pragma once

#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

/// A small HTTP/1.1 server on 127.0.0.1 and an ephemeral port, answering each path with fixed bytes.
/// One thread per connection, so a stalled answer does not hold up the others. Stops on destruction.
class TestHttpServer {
public:
    struct Answer {
        /// Sent as they are: status line, headers and body, possibly short or malformed on purpose.
        std::string bytes;
        /// Keep the connection open after the bytes, sending nothing more, until the server stops.
        bool stall = false;
    };

    TestHttpServer();
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    /// Before any request reaches the path.
    void answer(const std::string& path, Answer answer);
    std::string url(const std::string& path) const;
    /// Requests received for the path so far.
    int hits(const std::string& path) const;

    static std::string response(int status, const std::string& body, const std::string& extraHeaders = "");

private:
    void acceptLoop();
    void serve(int connection);
    bool waitForStop(int milliseconds) const;

    int listener_ = -1;
    int stopPipe_[2] = {-1, -1};
    int port_ = 0;
    mutable std::mutex mutex_;
    std::map<std::string, Answer> answers_;
    std::map<std::string, int> hits_;
    std::vector<std::thread> connections_;
    std::thread acceptor_;
};

/// A port on 127.0.0.1 where nothing listens: it was bound for a moment and let go.
int unusedLocalPort();
