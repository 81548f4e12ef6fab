#include "engine/resources/texture_cache.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "engine/resources/package.h"
#include "engine/resources/texture.h"
#include "engine/runtime/engine.h"

namespace eng {

namespace {

std::shared_ptr<Texture> decodeTexture(const std::string& name, const std::string& path) {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    if (!decodeImageFile(path, width, height, rgba)) return nullptr;
    return std::make_shared<Texture>(name, width, height, std::move(rgba));
}

}  // namespace

struct TextureCache::Impl {
    using Callback = std::function<void(Texture*)>;
    struct Job {
        std::string name, path;
    };

    unsigned threadCount;
    mutable std::mutex mutex;
    std::condition_variable work;     // a job was queued, or stopping
    std::condition_variable settled;  // an in-flight decode finished
    std::unordered_map<std::string, std::shared_ptr<Texture>> textures;
    // Names being decoded (queued or running), with every callback waiting for them.
    std::unordered_map<std::string, std::vector<Callback>> inFlight;
    std::deque<Job> queue;
    std::vector<std::thread> workers;
    bool stopping = false;

    explicit Impl(unsigned threads) : threadCount(threads == 0 ? 1 : threads) {}

    // Workers start with the first background request, so a process that never loads in the
    // background (or forks) has no extra threads.
    void startWorkers() {
        if (!workers.empty()) return;
        for (unsigned i = 0; i < threadCount; ++i) workers.emplace_back([this] { run(); });
    }

    void run() {
        std::unique_lock lock(mutex);
        for (;;) {
            work.wait(lock, [this] { return stopping || !queue.empty(); });
            if (stopping) return;
            Job job = std::move(queue.front());
            queue.pop_front();
            lock.unlock();
            std::shared_ptr<Texture> texture = decodeTexture(job.name, job.path);
            lock.lock();
            finish(job.name, texture);
        }
    }

    // Called with the lock held. Posting under the lock keeps the frame loop's delivery order
    // equal to the order in which decodes finished.
    void finish(const std::string& name, const std::shared_ptr<Texture>& texture) {
        if (texture) textures[name] = texture;
        auto waiting = inFlight.find(name);
        std::vector<Callback> callbacks = std::move(waiting->second);
        inFlight.erase(waiting);
        if (!stopping) deliver(texture, std::move(callbacks));
        settled.notify_all();
    }

    static void deliver(std::shared_ptr<Texture> texture, std::vector<Callback> callbacks) {
        engine().post([texture = std::move(texture), callbacks = std::move(callbacks)] {
            for (const Callback& done : callbacks)
                if (done) done(texture.get());
        });
    }

    void waitIdle(std::unique_lock<std::mutex>& lock) {
        settled.wait(lock, [this] { return inFlight.empty(); });
    }
};

TextureCache::TextureCache(unsigned workerThreads) : impl_(std::make_unique<Impl>(workerThreads)) {}

TextureCache::~TextureCache() {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->stopping = true;
        impl_->queue.clear();
    }
    impl_->work.notify_all();
    for (std::thread& worker : impl_->workers) worker.join();
}

std::shared_ptr<Texture> TextureCache::load(const std::string& file) {
    std::unique_lock lock(impl_->mutex);
    auto found = impl_->textures.find(file);
    if (found != impl_->textures.end()) return found->second;
    const bool requested = impl_->inFlight.count(file) != 0;
    auto queued = std::find_if(impl_->queue.begin(), impl_->queue.end(), [&](const Impl::Job& job) { return job.name == file; });
    if (requested && queued == impl_->queue.end()) {
        // A worker is decoding it right now: wait for that one decode.
        impl_->settled.wait(lock, [&] { return !impl_->inFlight.count(file); });
        found = impl_->textures.find(file);
        return found == impl_->textures.end() ? nullptr : found->second;
    }
    // Not started yet (or never asked for): decode here rather than wait behind the queue.
    // A queued request is taken over, and its callbacks still come on the next frame.
    if (queued != impl_->queue.end()) impl_->queue.erase(queued);
    lock.unlock();
    std::shared_ptr<Texture> texture = decodeTexture(file, engine().package().path(file));
    lock.lock();
    if (requested) {
        impl_->finish(file, texture);
        return texture;
    }
    if (!texture) return nullptr;
    auto [slot, inserted] = impl_->textures.emplace(file, texture);
    return slot->second;
}

void TextureCache::loadAsync(const std::string& file, std::function<void(Texture*)> done) {
    std::lock_guard lock(impl_->mutex);
    auto found = impl_->textures.find(file);
    if (found != impl_->textures.end()) {
        std::vector<Impl::Callback> callbacks;
        callbacks.push_back(std::move(done));
        Impl::deliver(found->second, std::move(callbacks));
        return;
    }
    auto waiting = impl_->inFlight.find(file);
    if (waiting != impl_->inFlight.end()) {
        waiting->second.push_back(std::move(done));
        return;
    }
    impl_->inFlight[file].push_back(std::move(done));
    impl_->queue.push_back({file, engine().package().path(file)});
    impl_->startWorkers();
    impl_->work.notify_one();
}

std::shared_ptr<Texture> TextureCache::find(const std::string& file) const {
    std::lock_guard lock(impl_->mutex);
    auto found = impl_->textures.find(file);
    return found == impl_->textures.end() ? nullptr : found->second;
}

void TextureCache::waitIdle() {
    std::unique_lock lock(impl_->mutex);
    impl_->waitIdle(lock);
}

void TextureCache::clear() {
    std::unique_lock lock(impl_->mutex);
    impl_->waitIdle(lock);
    impl_->textures.clear();
}

size_t TextureCache::size() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->textures.size();
}

}  // namespace eng
