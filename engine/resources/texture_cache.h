#pragma once
// Textures by bare file name. load() decodes at once (PNG or JPEG, by content); loadAsync()
// decodes on worker threads and calls back on the frame-loop thread, in completion order, once
// per request, with null when the file is missing or cannot be decoded. find() never loads.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Texture;

class TextureCache {
public:
    explicit TextureCache(unsigned workerThreads = 2);
    ~TextureCache();
    std::shared_ptr<Texture> load(const std::string& file);  // null when missing/undecodable
    void loadAsync(const std::string& file, std::function<void(Texture*)> done);
    std::shared_ptr<Texture> find(const std::string& file) const;
    // Blocks until every background decode has finished and its completion has been posted
    // (the callbacks still run on the next Engine::tick). Lets the headless driver be reproducible.
    void waitIdle();
    void clear();  // drops every cached texture (waits for running decodes)
    size_t size() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Decodes a PNG or JPEG file into straight RGBA8. Returns false when missing or undecodable.
bool decodeImageFile(const std::string& path, int& width, int& height, std::vector<unsigned char>& rgba);
// The same for bytes already in memory.
bool decodeImageBytes(const std::string& bytes, int& width, int& height, std::vector<unsigned char>& rgba);

}  // namespace eng
