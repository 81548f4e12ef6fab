/*
 * Performs HTTP requests with libcurl, one at a time and in queue order, on a single worker
 * thread. send() queues a job and wakes the worker; run() takes it, performs it without holding
 * the lock and hands the completion to engine().post() instead of calling it directly. The mutex
 * guards the queue, while the cancel flag is atomic because a transfer under way polls it without
 * the lock.
 */
#include "engine/services/http.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include <curl/curl.h>

#include "engine/runtime/engine.h"

namespace eng {

namespace {

constexpr long kTimeoutSeconds = 15;
// A reply larger than this is cut off and reported as a failure rather than filling memory.
constexpr size_t kMaxReplyBytes = 16u << 20;

// State of one transfer, reached by the curl callbacks through their user pointers. It lives on
// the stack of perform(), which outlasts the transfer.
struct Transfer {
    std::string body;
    const std::atomic<bool>* cancelled;
    bool tooLarge = false;
};

// curl calls this for each chunk received and aborts when the result differs from the bytes
// offered. A reply of exactly 16 MiB passes; one byte more sets tooLarge.
size_t collect(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    size_t bytes = size * count;
    if (transfer->body.size() + bytes > kMaxReplyBytes) {
        transfer->tooLarge = true;
        return 0;  // makes curl stop with a write error
    }
    transfer->body.append(data, bytes);
    return bytes;
}

// Lets the destructor stop a request that is still waiting on the network.
int progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // A nonzero result makes curl abort the transfer.
    return static_cast<Transfer*>(user)->cancelled->load() ? 1 : 0;
}

HttpResponse perform(const HttpRequest& request, const std::atomic<bool>& cancelled) {
    HttpResponse response;
    CURL* curl = curl_easy_init();
    if (!curl) {
        response.error = "cannot start a transfer";
        return response;
    }
    Transfer transfer{{}, &cancelled};
    char errorText[CURL_ERROR_SIZE] = {0};
    curl_slist* headers = nullptr;
    // curl copies the string, so the temporary may go away after the call.
    for (const auto& [name, value] : request.headers) headers = curl_slist_append(headers, (name + ": " + value).c_str());

    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    // Only the web: no file://, no other protocols, and no redirects at all.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    // Limits the whole transfer, not just connecting, so a large reply on a slow line can also
    // time out.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, kTimeoutSeconds);
    // Stops curl from using signals for timeouts, which do not mix with a worker thread.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    // curl leaves progress callbacks off by default; without this line cancelling could not
    // interrupt a transfer.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    if (headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    if (request.method == "GET") {
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    } else {
        // The body goes out exactly as given (it may hold any bytes, NUL included).
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
        // Copies as many bytes as the size set just before, so that option must come first;
        // otherwise curl would measure the body up to its first NUL.
        curl_easy_setopt(curl, CURLOPT_COPYPOSTFIELDS, request.body.data());
        if (request.method != "POST") curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    }

    CURLcode code = curl_easy_perform(curl);
    // Success means the exchange completed, whatever the status: a 404 also gives ok = true, so
    // callers must check status.
    if (code == CURLE_OK) {
        response.ok = true;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
        response.body = std::move(transfer.body);
    } else {
        // The size limit is tested first because curl would describe it only as a write error. The
        // generic text serves when errorText is empty.
        response.error = transfer.tooLarge ? "reply too large" : errorText[0] ? errorText : curl_easy_strerror(code);
    }
    // The list must outlive the transfer, since curl does not copy it.
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return response;
}

class CurlHttpClient : public HttpClient {
public:
    CurlHttpClient() {
        // Global setup has to precede the first handle and happen once, even with several clients.
        static std::once_flag once;
        std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    }

    // Waits for the worker: a request under way is cancelled, queued ones are dropped, and
    // none of their completions is posted.
    ~CurlHttpClient() override {
        {
            std::lock_guard lock(mutex_);
            // Set under the lock so that the worker cannot miss the wake-up between testing its
            // condition and going to sleep.
            cancelled_ = true;
            queue_.clear();
        }
        wake_.notify_all();
        // Joined with the lock released, because run() must take the mutex again before it can
        // return.
        if (worker_.joinable()) worker_.join();
    }

    void send(HttpRequest request, std::function<void(const HttpResponse&)> done) override {
        std::lock_guard lock(mutex_);
        queue_.push_back({std::move(request), std::move(done)});
        // The thread starts with the first request, so an unused client has none to join.
        if (!worker_.joinable()) worker_ = std::thread([this] { run(); });
        wake_.notify_one();
    }

private:
    struct Job {
        HttpRequest request;
        std::function<void(const HttpResponse&)> done;
    };

    void run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return cancelled_ || !queue_.empty(); });
            if (cancelled_) return;
            Job job = std::move(queue_.front());
            queue_.pop_front();
            // Unlocked for the network work, so that send() and the destructor do not have to wait
            // for the transfer to get the mutex.
            lock.unlock();
            HttpResponse response = perform(job.request, cancelled_);
            lock.lock();
            if (cancelled_) return;
            if (job.done)
                engine().post([done = std::move(job.done), response = std::move(response)] { done(response); });
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> queue_;
    std::atomic<bool> cancelled_{false};
    std::thread worker_;
};

}  // namespace

std::unique_ptr<HttpClient> makeCurlHttpClient() { return std::make_unique<CurlHttpClient>(); }

}  // namespace eng
