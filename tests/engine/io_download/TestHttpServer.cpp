/*
 * Serves prepared answers over loopback, with one accepting thread and one more thread per
 * connection. Each connection thread reads the request headers, counts the hit and copies its
 * answer under the mutex, then sends the bytes without holding it. Every wait for input also
 * watches the stop pipe, so one byte written there ends them all. The destructor writes that byte,
 * joins the acceptor before the connection threads, and closes the shared descriptors last.
 */
#include "TestHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Port 0 leaves the choice of a free port to the kernel. The caller owns the returned descriptor.
int bindLoopback(int port) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        throw std::runtime_error("test server: cannot bind 127.0.0.1");
    }
    return fd;
}

// After a bind to port 0 the kernel has to be asked which port it chose. The result is in host
// byte order.
int boundPort(int fd) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

} // namespace

int unusedLocalPort() {
    int fd = bindLoopback(0);
    int port = boundPort(fd);
    close(fd);
    return port;
}

TestHttpServer::TestHttpServer() {
    listener_ = bindLoopback(0);
    if (listen(listener_, 16) != 0 || pipe(stopPipe_) != 0) {
        throw std::runtime_error("test server: cannot listen");
    }
    port_ = boundPort(listener_);
    // Started last, because the thread polls the listener and the stop pipe straight away.
    acceptor_ = std::thread([this] { acceptLoop(); });
}

TestHttpServer::~TestHttpServer() {
    // The byte is never read, so the pipe stays readable and this single write wakes the acceptor
    // and every connection thread.
    ssize_t written = write(stopPipe_[1], "x", 1);
    (void)written;
    // Must come before the loop: only the acceptor adds connections, so the list stops changing
    // once it has ended.
    acceptor_.join();
    for (std::thread& connection : connections_) {
        connection.join();
    }
    close(listener_);
    close(stopPipe_[0]);
    close(stopPipe_[1]);
}

void TestHttpServer::answer(const std::string& path, Answer answer) {
    std::lock_guard lock(mutex_);
    answers_[path] = std::move(answer);
}

std::string TestHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

int TestHttpServer::hits(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto found = hits_.find(path);
    return found == hits_.end() ? 0 : found->second;
}

// Each extra header must bring its own "\r\n", since the blank line that ends the headers follows
// directly. The length counts bytes: a body of "fresh" gives Content-Length: 5.
std::string TestHttpServer::response(int status, const std::string& body, const std::string& extraHeaders) {
    return "HTTP/1.1 " + std::to_string(status) +
           " Status\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n" +
           extraHeaders + "\r\n" + body;
}

// True once the server is stopping, false after the timeout; a negative time waits without limit.
bool TestHttpServer::waitForStop(int milliseconds) const {
    pollfd stop{stopPipe_[0], POLLIN, 0};
    return poll(&stop, 1, milliseconds) > 0;
}

void TestHttpServer::acceptLoop() {
    for (;;) {
        pollfd fds[2] = {{listener_, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
        if (poll(fds, 2, -1) < 0 || (fds[1].revents & POLLIN)) {
            return;
        }
        int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection >= 0) {
            // Only this thread touches the list until the destructor joins it.
            connections_.emplace_back([this, connection] { serve(connection); });
        }
    }
}

void TestHttpServer::serve(int connection) {
    std::string request;
    char buffer[4096];
    // The blank line may be split over two reads, so the whole text collected so far is searched
    // each time. A request body is not waited for.
    while (request.find("\r\n\r\n") == std::string::npos) {
        pollfd fds[2] = {{connection, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
        if (poll(fds, 2, -1) < 0 || (fds[1].revents & POLLIN)) {
            close(connection);
            return;
        }
        ssize_t n = recv(connection, buffer, sizeof buffer, 0);
        // Zero means the client closed the connection. A request cut short like this is not
        // counted as a hit.
        if (n <= 0) {
            close(connection);
            return;
        }
        request.append(buffer, static_cast<size_t>(n));
    }
    // "GET /path HTTP/1.1"
    size_t start = request.find(' ') + 1;
    // For "GET /ok HTTP/1.1" start is 4 and the next space is at 7, so three characters are taken:
    // "/ok". A query string would stay part of the path.
    std::string path = request.substr(start, request.find(' ', start) - start);

    Answer answer{response(404, "no such path"), false};
    {
        // Held just for the count and the copy. Sending or stalling under the lock would block the
        // other connections and hits().
        std::lock_guard lock(mutex_);
        ++hits_[path];
        auto found = answers_.find(path);
        if (found != answers_.end()) {
            answer = found->second;
        }
    }
    size_t sent = 0;
    while (sent < answer.bytes.size()) {
        // The client may hang up early (a refused body); no SIGPIPE for that.
        ssize_t n = send(connection, answer.bytes.data() + sent, answer.bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            break;
        }
        // send may accept only part of the bytes, so the next round continues from this offset.
        sent += static_cast<size_t>(n);
    }
    if (answer.stall) {
        waitForStop(-1);
    }
    close(connection);
}
