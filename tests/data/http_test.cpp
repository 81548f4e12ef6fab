// The curl HTTP client against a real server on 127.0.0.1: the exact POST body arrives, failures
// report !ok, completions run on the frame-loop thread, destruction cancels cleanly.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <future>
#include <optional>
#include <thread>
#include <vector>

#include "engine/runtime/engine.h"
#include "engine/services/http.h"

namespace {

// A one-request HTTP server on an ephemeral port: reads one request and answers `reply`
// (or, with reply empty, holds the connection until stop()).
class OneShotServer {
public:
    // Port 0 in the zeroed address lets the system choose a free port, and getsockname reads the
    // choice back. The socket already listens when the thread starts, so a client may connect as
    // soon as the constructor returns, even before serve() reaches accept().
    explicit OneShotServer(std::string reply) : reply_(std::move(reply)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 1);
        // Goes in as the buffer's capacity and comes out as the size written.
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    // stop() has to precede join(), or a server holding its connection would never finish. The
    // listener is closed last because the thread uses it. A client must have connected by now:
    // accept() does not look at the stop flag.
    ~OneShotServer() {
        stop();
        thread_.join();
        ::close(listener_);
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    // Blocks until serve() has read the request. Call it once per server, since a promise hands
    // out its future a single time; the same goes for waitAccepted().
    std::string request() { return received_.get_future().get(); }
    void waitAccepted() { accepted_.get_future().wait(); }
    void stop() { stopping_ = true; }

private:
    void serve() {
        int client = ::accept(listener_, nullptr, nullptr);
        accepted_.set_value();
        std::string data;
        char buffer[4096];
        // npos means the end of the headers has not been seen. After that it holds the full
        // request size, because TCP may deliver the request in pieces: headers ending at offset
        // 100 with a Content-Length of 20 give 100 + 4 + 20 = 124 bytes.
        size_t wanted = std::string::npos;
        while (client >= 0 && (wanted == std::string::npos || data.size() < wanted)) {
            ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            data.append(buffer, size_t(n));
            size_t end = data.find("\r\n\r\n");
            if (end != std::string::npos && wanted == std::string::npos) {
                // A request without this header counts as having no body. The 16 skips the header
                // name, colon and space, and stoul stops at the carriage return after the digits.
                size_t at = data.find("Content-Length: ");
                size_t length = at == std::string::npos ? 0 : std::stoul(data.substr(at + 16));
                wanted = end + 4 + length;
            }
        }
        // Published before the reply goes out, so a test that has its reply can call request()
        // without waiting. It is also set after an early close, which keeps request() from
        // hanging.
        received_.set_value(data);
        if (reply_.empty())
            while (!stopping_) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        else if (client >= 0)
            ::send(client, reply_.data(), reply_.size(), MSG_NOSIGNAL);
        if (client >= 0) ::close(client);
    }

    std::string reply_;
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::promise<std::string> received_;
    std::promise<void> accepted_;
    // Atomic because the test thread sets it while the server thread polls it.
    std::atomic<bool> stopping_{false};
};

// Completions are delivered through the global engine, so it is reset on both sides of each test
// to keep state from carrying over.
class DataHttp : public ::testing::Test {
protected:
    void SetUp() override { eng::Engine::reset(); }
    void TearDown() override { eng::Engine::reset(); }

    // Runs frames until the completion has come (a generous bound only guards against a hang).
    std::optional<eng::HttpResponse> sendAndWait(eng::HttpClient& client, eng::HttpRequest request) {
        std::optional<eng::HttpResponse> got;
        const std::thread::id frameThread = std::this_thread::get_id();
        client.send(std::move(request), [&](const eng::HttpResponse& r) {
            EXPECT_EQ(std::this_thread::get_id(), frameThread);
            EXPECT_FALSE(got.has_value()) << "one completion per request";
            got = r;
        });
        // tick() is what runs the completion, on this thread. The sleeps add up to at least 30 s,
        // longer than the client's 15 s time-out, so a timed-out request can still report.
        for (int i = 0; i < 30000 && !got; ++i) {
            eng::engine().tick(0);
            if (!got) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return got;
    }
};

TEST_F(DataHttp, PostsTheExactBodyAndDeliversTheReplyOnTheFrameLoop) {
    // Six bytes follow a Content-Length of 5, so the client must cut "thanks" to "thank".
    OneShotServer server("HTTP/1.1 200 OK\r\nContent-Length: 5\r\nConnection: close\r\n\r\nthanks");
    auto client = eng::makeCurlHttpClient();
    // The NUL is appended as a char because a literal converted to std::string ends at its first
    // NUL. The percent escapes must arrive as written, not encoded a second time.
    const std::string body = std::string("packge=com.brenvik.pellorinvasko&comment=a%26b%3Dc+%E4%B8%AD") + '\0' + "end";
    eng::HttpRequest request;
    request.url = server.url("/app/addComment.php");
    request.body = body;
    std::optional<eng::HttpResponse> reply = sendAndWait(*client, request);
    ASSERT_TRUE(reply.has_value());
    EXPECT_TRUE(reply->ok) << reply->error;
    EXPECT_EQ(reply->status, 200);
    EXPECT_EQ(reply->body, "thank") << "the body is as long as Content-Length says";

    const std::string received = server.request();
    // rfind with position 0 is a prefix test: it matches at the start or not at all.
    EXPECT_EQ(received.rfind("POST /app/addComment.php HTTP/1.1\r\n", 0), 0u) << received;
    ASSERT_NE(received.find("\r\n\r\n"), std::string::npos);
    EXPECT_TRUE(received.substr(received.find("\r\n\r\n") + 4) == body) << "byte for byte, NUL included";
}

TEST_F(DataHttp, AnErrorStatusIsStillAReply) {
    OneShotServer server("HTTP/1.1 500 Internal Server Error\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    auto client = eng::makeCurlHttpClient();
    eng::HttpRequest request;
    request.url = server.url("/x");
    std::optional<eng::HttpResponse> reply = sendAndWait(*client, request);
    ASSERT_TRUE(reply.has_value());
    // ok tells that a response arrived, not that the server was content; callers have to look at
    // status for that.
    EXPECT_TRUE(reply->ok);
    EXPECT_EQ(reply->status, 500);
}

TEST_F(DataHttp, RefusedConnectionsAndOtherSchemesReportNotOk) {
    // A port that was just free: nothing listens on it.
    int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    const int port = ntohs(address.sin_port);
    ::close(probe);

    auto client = eng::makeCurlHttpClient();
    // Each URL must still produce a completion, with the error text filled in. The empty body
    // shows that no content of the local file leaks through, and reusing one client shows that a
    // failure does not spoil the next request.
    for (const std::string& url : std::vector<std::string>{"http://127.0.0.1:" + std::to_string(port) + "/", std::string("file:///etc/hostname"),
                                  std::string("ftp://127.0.0.1:1/"), std::string("not a url")}) {
        SCOPED_TRACE(url);
        eng::HttpRequest request;
        request.url = url;
        std::optional<eng::HttpResponse> reply = sendAndWait(*client, request);
        ASSERT_TRUE(reply.has_value());
        EXPECT_FALSE(reply->ok);
        EXPECT_EQ(reply->status, 0);
        EXPECT_FALSE(reply->error.empty());
        EXPECT_TRUE(reply->body.empty());
    }
}

TEST_F(DataHttp, DestroyingTheClientCancelsARequestInFlight) {
    OneShotServer server("");  // accepts and never answers
    bool called = false;
    {
        auto client = eng::makeCurlHttpClient();
        eng::HttpRequest request;
        request.url = server.url("/slow");
        request.body = "x";
        client->send(request, [&](const eng::HttpResponse&) { called = true; });
        client->send(request, [&](const eng::HttpResponse&) { called = true; });  // still queued
        // Ensures the first request is really on the wire; otherwise the client might be destroyed
        // before any transfer had begun.
        server.waitAccepted();
    }  // returns without waiting out the 15 s time-out
    server.stop();
    // A completion left in the engine's queue would run in this tick, so without it the check
    // below would prove little.
    eng::engine().tick(0);
    EXPECT_FALSE(called);
}

}  // namespace
