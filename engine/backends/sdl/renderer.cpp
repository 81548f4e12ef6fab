/*
 * Turns scenes into SDL_RenderGeometry calls. drawEngineFrame() either draws the running scene
 * directly or draws both scenes of a transition into target textures that are then placed piece by
 * piece. In both cases drawSceneFrame() collects quads into scratch_ and decides whether a clear
 * is needed, and drawList() groups neighbouring quads into batches that flushBatch() submits.
 * gpuTexture() supplies the textures and keeps each copy on the Texture itself, tagged with its
 * renderer and generation.
 */
#include "engine/backends/sdl/renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/backends/sdl/transition_look.h"
#include "engine/resources/texture.h"
#include "engine/runtime/engine.h"
#include "engine/scene/layer.h"

namespace eng::sdl {

namespace {

// One renderer's copy of a texture. The deleter only destroys it while that renderer lives
// (SDL_DestroyRenderer frees its textures itself).
struct GpuCopy {
    SDL_Texture* texture = nullptr;
    SDL_Renderer* owner = nullptr;
    std::weak_ptr<int> alive;
    bool linear = true;
    bool opaque = false;  // every pixel's alpha is 255
    ~GpuCopy() {
        if (texture && !alive.expired()) SDL_DestroyTexture(texture);
    }
};

bool everyPixelOpaque(const std::vector<uint8_t>& rgba, size_t pixelCount) {
    for (size_t i = 0; i < pixelCount; ++i)
        if (rgba[i * 4 + 3] != 255) return false;
    return true;
}

// Gives the copy only if it can be used as it is. Comparing the owner's address is not enough,
// since a new renderer may be allocated where a dead one was; the expired token tells them apart.
// A different generation makes the copy stale and leads gpuTexture() to upload again.
const GpuCopy* liveCopy(const Texture& tex, SDL_Renderer* owner) {
    auto* copy = static_cast<const GpuCopy*>(tex.gpu.get());
    if (copy && copy->owner == owner && !copy->alive.expired() && tex.gpuGeneration == tex.generation()) return copy;
    return nullptr;
}

}  // namespace

std::unique_ptr<Renderer> Renderer::create(SDL_Window* window, bool software) {
    // Requesting a driver by name turns SDL's command batching off unless asked for.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_Renderer* r = nullptr;
    if (!software) {
        int index = -1;
        for (int i = 0, n = SDL_GetNumRenderDrivers(); i < n; ++i) {
            SDL_RendererInfo info;
            if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::string(info.name) == "opengl") index = i;
        }
        if (index >= 0) r = SDL_CreateRenderer(window, index, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    }
    if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (!r) return nullptr;
    return std::unique_ptr<Renderer>(new Renderer(r));
}

Renderer::Renderer(SDL_Renderer* r) : renderer_(r), alive_(std::make_shared<int>(0)) {
    // SDL starts with unblended drawing; solid quads with alpha, such as the black of a fade, need
    // blending.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

Renderer::~Renderer() {
    alive_.reset();  // GPU copies still held by textures become inert
    SDL_DestroyRenderer(renderer_);  // frees every texture it made
}

std::string Renderer::name() const {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer_, &info) == 0 ? info.name : "";
}

Renderer::Output Renderer::outputSize() const {
    Output o;
    SDL_GetRendererOutputSize(renderer_, &o.width, &o.height);
    return o;
}

// Answers from the stored copy and does not upload, so callers run gpuTexture() first; otherwise
// an opaque picture counts as not opaque.
bool Renderer::isOpaque(const Texture& tex) const {
    const GpuCopy* copy = liveCopy(tex, renderer_);
    return copy && copy->opaque;
}

// Returns the live copy if there is one; otherwise it builds a new one and stores it on the
// texture. A failure stores nothing, so the next call tries again.
SDL_Texture* Renderer::gpuTexture(const Texture& tex) {
    if (auto* copy = const_cast<GpuCopy*>(liveCopy(tex, renderer_))) {
        if (copy->linear != tex.antiAlias()) {  // the filter may change without new pixels
            copy->linear = tex.antiAlias();
            SDL_SetTextureScaleMode(copy->texture, copy->linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        }
        return copy->texture;
    }
    // SDL_UpdateTexture reads width * height * 4 bytes, so a shorter buffer must be turned away
    // before it.
    if (tex.width() <= 0 || tex.height() <= 0 ||
        tex.pixels().size() < size_t(tex.width()) * size_t(tex.height()) * 4)
        return nullptr;
    auto fresh = std::make_shared<GpuCopy>();
    fresh->owner = renderer_;
    fresh->alive = alive_;
    fresh->texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                       tex.width(), tex.height());
    if (!fresh->texture) return nullptr;
    SDL_UpdateTexture(fresh->texture, nullptr, tex.pixels().data(), tex.width() * 4);
    SDL_SetTextureBlendMode(fresh->texture, SDL_BLENDMODE_BLEND);  // straight alpha
    fresh->opaque = everyPixelOpaque(tex.pixels(), size_t(tex.width()) * size_t(tex.height()));
    fresh->linear = tex.antiAlias();
    SDL_SetTextureScaleMode(fresh->texture, fresh->linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    tex.gpu = fresh;
    tex.gpuGeneration = tex.generation();
    ++uploads_;
    return fresh->texture;
}

void Renderer::clear() {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
}

// SDL leaves the back buffer undefined after this, so the next frame must write every pixel, by
// clear() or by a quad that coversOutputOpaquely() accepts.
void Renderer::present() { SDL_RenderPresent(renderer_); }

// Submits the collected quads as one call and resets the batch. It must run before batchTexture_
// or the clip changes, as both apply to the quads already collected. The mode is set on each flush
// because SDL keeps it with the texture, and an earlier batch may have left it at NONE.
void Renderer::flushBatch() {
    if (!indices_.empty()) {
        // Blending a source of alpha 255 gives the source itself, so skipping it changes nothing.
        const SDL_BlendMode mode = unblendOpaque_ && batchOpaque_ ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
        if (batchTexture_) SDL_SetTextureBlendMode(batchTexture_, mode);
        else SDL_SetRenderDrawBlendMode(renderer_, mode);
        SDL_RenderGeometry(renderer_, batchTexture_, vertices_.data(), int(vertices_.size()), indices_.data(),
                           int(indices_.size()));
        // Solid quads elsewhere (transitions, the bench) expect the renderer to blend.
        if (!batchTexture_ && mode != SDL_BLENDMODE_BLEND) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
    batchOpaque_ = true;
    vertices_.clear();
    indices_.clear();
}

void Renderer::applyClip(const DrawList& list, int clip) {
    if (clip < 0 || clip >= int(list.clips.size())) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const Rect& r = list.clips[size_t(clip)];
    // Rounds outwards so that partly covered pixels stay: at scale 1.5 with 720 output rows, a
    // clip from 5 to 10 on both axes gives x 7 to 15 and y 705 to 713.
    const float left = std::floor(r.minX() * scaleX_), right = std::ceil(r.maxX() * scaleX_);
    const float top = std::floor(outH_ - r.maxY() * scaleY_), bottom = std::ceil(outH_ - r.minY() * scaleY_);
    SDL_Rect rect{int(left), int(top), std::max(0, int(right - left)), std::max(0, int(bottom - top))};
    if (rect.w == 0 || rect.h == 0) rect = SDL_Rect{-1, -1, 1, 1};  // clips everything away
    SDL_RenderSetClipRect(renderer_, &rect);
}

void Renderer::drawList(const DrawList& list) {
    int outW = 0, outH = 0;
    // With a target texture set, SDL returns that texture's size, so the same mapping serves the
    // window and the transition pictures.
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    scaleX_ = world_.width > 0 ? float(outW) / world_.width : 1;
    scaleY_ = world_.height > 0 ? float(outH) / world_.height : 1;
    outH_ = float(outH);

    int clip = -2;  // nothing applied yet
    batchTexture_ = nullptr;
    for (const Quad& q : list.quads) {
        SDL_Texture* tex = nullptr;
        float invW = 0, invH = 0;
        bool opaque = q.color.a == 255;
        if (q.texture) {
            tex = gpuTexture(*q.texture);
            if (!tex) continue;  // an empty picture draws nothing
            // Quad coordinates are in texture pixels, while SDL wants fractions: u 32 in a 128
            // wide texture gives 0.25.
            invW = 1.0f / float(q.texture->width());
            invH = 1.0f / float(q.texture->height());
            opaque = opaque && isOpaque(*q.texture);
        }
        // Quads are painted in list order, so only consecutive ones with the same texture and clip
        // can share a batch: textures A, A, B, A make three batches.
        if (tex != batchTexture_ || q.clip != clip) {
            flushBatch();
            if (q.clip != clip) {
                applyClip(list, q.clip);
                clip = q.clip;
            }
            batchTexture_ = tex;
        }
        batchOpaque_ = batchOpaque_ && opaque;
        const SDL_Color color{q.color.r, q.color.g, q.color.b, q.color.a};
        // Texture corners in the order of the world corners: bl, br, tr, tl (v grows downwards).
        const float us[4] = {q.u0, q.u1, q.u1, q.u0}, vs[4] = {q.v1, q.v1, q.v0, q.v0};
        const int base = int(vertices_.size());
        for (int i = 0; i < 4; ++i) {
            SDL_Vertex v;
            v.position = SDL_FPoint{q.corners[i].x * scaleX_, outH_ - q.corners[i].y * scaleY_};
            v.color = color;
            v.tex_coord = SDL_FPoint{us[i] * invW, vs[i] * invH};
            vertices_.push_back(v);
        }
        for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
    }
    flushBatch();
    SDL_RenderSetClipRect(renderer_, nullptr);
}

// A false answer costs only a clear, so doubtful cases are refused. The texture as a whole must be
// opaque, even if the quad shows just a part of it, and the sides must be parallel to the axes.
// Taking min and max lets mirrored quads pass; one turned by 90 degrees is refused.
bool Renderer::coversOutputOpaquely(const Quad& q) {
    if (!unblendOpaque_ || q.clip >= 0 || q.color.a != 255 || !q.texture || !gpuTexture(*q.texture) ||
        !isOpaque(*q.texture))
        return false;
    const Vec2* c = q.corners;  // bl, br, tr, tl
    const bool axisAligned = c[0].y == c[1].y && c[2].y == c[3].y && c[0].x == c[3].x && c[1].x == c[2].x;
    return axisAligned && std::min(c[0].x, c[1].x) <= 0 && std::max(c[0].x, c[1].x) >= world_.width &&
           std::min(c[0].y, c[3].y) <= 0 && std::max(c[0].y, c[3].y) >= world_.height;
}

void Renderer::drawScene(const Node& root) { drawSceneFrame(root, true); }

// Transition pictures pass false, so the clear gives them a black base with alpha 255 and the
// scene does not come out see-through when placed over another piece.
void Renderer::drawSceneFrame(const Node& root, bool mayKeepOldPixels) {
    scratch_.clear();
    collectDrawList(root, scratch_);
    // An opaque picture over the whole output replaces every pixel the clear would write.
    if (!mayKeepOldPixels || scratch_.quads.empty() || !coversOutputOpaquely(scratch_.quads.front())) clear();
    drawList(scratch_);
}

// Both pictures share one size, and a new size destroys the pair, so calls within a frame must ask
// for the same size or the first pointer dangles. Each is created on first use and kept for later
// transitions.
SDL_Texture* Renderer::sceneTarget(int index, int width, int height) {
    if (width != targetW_ || height != targetH_) {
        for (SDL_Texture*& t : targets_) {
            if (t) SDL_DestroyTexture(t);
            t = nullptr;
        }
        targetW_ = width;
        targetH_ = height;
    }
    SDL_Texture*& t = targets_[index];
    if (!t) {
        t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height);
        if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    }
    return t;
}

void Renderer::drawEngineFrame() {
    Engine& e = engine();
    Scene* incoming = e.runningScene();
    Scene* outgoing = e.outgoingScene();
    const Transition tr = e.currentTransition();
    if (!e.inTransition() || !outgoing || tr.kind == TransitionKind::None) {
        if (incoming) drawScene(*incoming);
        else clear();
        return;
    }

    const Output out = outputSize();
    SDL_Texture* pictures[2] = {sceneTarget(0, out.width, out.height), sceneTarget(1, out.width, out.height)};
    if (!pictures[0] || !pictures[1]) {  // no render targets: show the new scene at once
        if (incoming) drawScene(*incoming);
        return;
    }
    const Scene* scenes[2] = {outgoing, incoming};
    for (int i = 0; i < 2; ++i) {
        SDL_SetRenderTarget(renderer_, pictures[i]);
        if (scenes[i]) drawSceneFrame(*scenes[i], false);
        else clear();
    }
    SDL_SetRenderTarget(renderer_, nullptr);
    clear();

    const float sx = world_.width > 0 ? float(out.width) / world_.width : 1;
    const float sy = world_.height > 0 ? float(out.height) / world_.height : 1;
    for (const TransitionPiece& piece : transitionPieces(tr.kind, e.transitionProgress(), world_)) {
        SDL_Texture* tex = piece.source == PieceSource::Black ? nullptr
                           : pictures[piece.source == PieceSource::Outgoing ? 0 : 1];
        const Rect& f = piece.from;
        // Source corners in texture fractions (top row first), in corner order bl, br, tr, tl.
        const float u0 = f.minX() / world_.width, u1 = f.maxX() / world_.width;
        // Texture rows run downwards: in a 480 high world, a piece from y 360 to 480 has vTop 0
        // and vBottom 0.25.
        const float vTop = 1 - f.maxY() / world_.height, vBottom = 1 - f.minY() / world_.height;
        const float us[4] = {u0, u1, u1, u0}, vs[4] = {vBottom, vBottom, vTop, vTop};
        // Vertex colour multiplies the texture, so 255 keeps the picture's colours and only
        // piece.alpha fades it; without a texture, shade 0 paints black.
        const uint8_t shade = piece.source == PieceSource::Black ? 0 : 255;
        SDL_Vertex v[4];
        for (int i = 0; i < 4; ++i) {
            v[i].position = SDL_FPoint{piece.corners[i].x * sx, float(out.height) - piece.corners[i].y * sy};
            v[i].color = SDL_Color{shade, shade, shade, piece.alpha};
            v[i].tex_coord = SDL_FPoint{us[i], vs[i]};
        }
        const int idx[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(renderer_, tex, v, 4, idx, 6);
    }
}

bool Renderer::readPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    const Output out = outputSize();
    width = out.width;
    height = out.height;
    if (width <= 0 || height <= 0) return false;
    rgba.assign(size_t(width) * size_t(height) * 4, 0);
    // Rows are packed at width * 4 bytes without padding, the layout writePng() takes.
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) != 0) return false;
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;  // the window itself is opaque
    return true;
}

}  // namespace eng::sdl
