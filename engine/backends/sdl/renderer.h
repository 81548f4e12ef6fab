#pragma once
// Draws the engine's scenes with an SDL_Renderer: every quad of a DrawList goes through
// SDL_RenderGeometry (batched while texture and clip stay the same), textures are uploaded on
// first use and again when their generation changes, and a transition draws both scenes into
// pictures of the window's size and places them as transition_look.h says.
//
// A batch whose picture has no transparent pixel and whose quads are all at full opacity is
// drawn without blending (the same pixels, less work for the rasteriser); so are solid quads at
// full opacity.
//
// World points (origin bottom left, y up) map onto the output pixels, y flipped. GPU copies
// live in Texture::gpu and die with the renderer: a Texture that outlives it uploads again to
// the next one.

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/render/draw_list.h"

namespace eng {
class Node;
class Texture;
}

namespace eng::sdl {

class Renderer {
public:
    // Makes an SDL renderer for `window`: the OpenGL one unless `software`, falling back to the
    // software renderer when OpenGL is unavailable. Null when neither works.
    static std::unique_ptr<Renderer> create(SDL_Window* window, bool software = false);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    SDL_Renderer* sdl() const { return renderer_; }
    std::string name() const;  // "opengl", "software", ...
    // The world size in points that fills the output (the engine's window size).
    void setWorldSize(Size s) { world_ = s; }
    Size worldSize() const { return world_; }

    // Draws the engine's running scene, or the transition in progress, onto a black frame.
    void drawEngineFrame();
    // Draws `root` and its subtree onto a black frame (not cleared first when its first quad is an
    // opaque picture covering the whole output).
    void drawScene(const Node& root);
    // Draws the quads into whatever is the current target (no clearing).
    void drawList(const DrawList& list);
    void clear();
    void present();

    // What the output shows now: straight RGBA8, top row first.
    bool readPixels(std::vector<uint8_t>& rgba, int& width, int& height);

    // The GPU copy of `tex`, uploading it when missing or stale. Null when the upload fails.
    SDL_Texture* gpuTexture(const Texture& tex);
    size_t uploads() const { return uploads_; }  // how many uploads so far (for tests)
    // Whether the GPU copy of `tex` holds no transparent pixel (false when not uploaded here).
    bool isOpaque(const Texture& tex) const;
    // On by default; off blends every batch and always clears (for measuring what that saves).
    void setUnblendOpaque(bool on) { unblendOpaque_ = on; }

private:
    explicit Renderer(SDL_Renderer* r);
    struct Output { int width = 0, height = 0; };
    Output outputSize() const;
    SDL_Texture* sceneTarget(int index, int width, int height);
    void flushBatch();
    // With `mayKeepOldPixels`, skips the clear that the first quad overwrites entirely.
    void drawSceneFrame(const Node& root, bool mayKeepOldPixels);
    bool coversOutputOpaquely(const Quad& q);
    void applyClip(const DrawList& list, int clip);

    SDL_Renderer* renderer_;
    std::shared_ptr<int> alive_;  // expires with the renderer; guards the GPU copies' deleters
    Size world_{800, 480};
    SDL_Texture* targets_[2] = {nullptr, nullptr};
    int targetW_ = 0, targetH_ = 0;
    size_t uploads_ = 0;
    // The batch being built.
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    SDL_Texture* batchTexture_ = nullptr;
    bool batchOpaque_ = true;  // every quad so far at full opacity over an opaque picture
    bool unblendOpaque_ = true;
    DrawList scratch_;
    // World-to-pixel mapping of the current target.
    float scaleX_ = 1, scaleY_ = 1, outH_ = 0;
};

}  // namespace eng::sdl
