#pragma once
// Asynchronous HTTP: send() returns at once; the request runs on a worker thread and the
// completion is delivered on the frame-loop thread (through Engine::post). A completion for a
// scene that has gone is the caller's matter: capture weak references, not raw pointers.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

struct HttpRequest {
    std::string method = "POST";
    std::string url;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
};

struct HttpResponse {
    bool ok = false;        // a reply arrived (any status)
    long status = 0;        // HTTP status, 0 when none
    std::string body;
    std::string error;      // transport error text when !ok
};

class HttpClient {
public:
    virtual ~HttpClient() = default;
    virtual void send(HttpRequest request, std::function<void(const HttpResponse&)> done) = 0;
};

// libcurl on worker threads; time-outs of 15 s; follows no redirects to other schemes.
std::unique_ptr<HttpClient> makeCurlHttpClient();

}  // namespace eng
