/*
 * Changes a node's position, scale, rotation, opacity, visibility or picture over time, in steps
 * driven by a frame's dt. An action is started on a target, where it notes the state it begins
 * from, and is then stepped until done() holds. Each step returns the time it did not use, which
 * Sequence hands to its next child and RepeatForever to its next pass, so chains keep time across
 * frames of uneven length. The timed actions turn elapsed time into a fraction from 0 to 1 for
 * update(). The factory functions at the end are the way in to the concrete classes.
 */
#include "engine/actions/action.h"

#include <cmath>

#include "engine/resources/texture.h"
#include "engine/resources/texture_cache.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/engine_impl.h"
#include "engine/scene/sprite.h"

namespace eng {

// Keeps a plain pointer that does not hold the node alive. An action has one target at a time, so
// one object cannot drive two nodes at once.
void Action::start(Node* target) { target_ = target; }

void TimedAction::start(Node* target) {
    Action::start(target);
    elapsed_ = 0;
}

// Returns the overshoot once the duration is reached: with 1 s to run and 0.98 s elapsed, a dt of
// 0.05 finishes the action and returns about 0.03.
float TimedAction::step(float dt) {
    elapsed_ += dt;
    // The epsilon lets a sum of frame times that lands a hair short still finish in this frame. A
    // zero duration also ends here on its first step, so the division below never sees it.
    if (elapsed_ >= duration_ - kTimeEpsilon) {
        double over = elapsed_ - duration_;
        elapsed_ = duration_;
        update(1.0f);
        return over > 0 ? static_cast<float>(over) : 0.0f;
    }
    update(static_cast<float>(elapsed_ / duration_));
    return 0;
}

namespace {

// Runs once, in the step its turn comes, and passes the whole dt on.
class InstantAction : public Action {
public:
    float step(float dt) override {
        if (!done_) {
            // Set before fire(), so a step made from inside the call-back cannot fire it again.
            done_ = true;
            fire();
        }
        return dt;
    }
    bool done() const override { return done_; }
    void start(Node* target) override {
        Action::start(target);
        done_ = false;
    }

protected:
    virtual void fire() = 0;
    bool done_ = false;
};

class MoveTo : public TimedAction {
public:
    MoveTo(float s, Vec2 to) : TimedAction(s), to_(to) {}
    void start(Node* t) override {
        TimedAction::start(t);
        from_ = t->position();
    }

protected:
    // The end point is assigned rather than computed, so the node lands on it without rounding
    // error.
    void update(float t) override { target_->setPosition(t >= 1 ? to_ : from_ + (to_ - from_) * t); }

private:
    Vec2 from_, to_;
};

// Multiplies the scale found at the start: from 2.0 with a factor of 1.5 it ends at 3.0. Repeated
// alone it compounds, as every start reads the scale again.
class ScaleBy : public TimedAction {
public:
    ScaleBy(float s, float sx, float sy) : TimedAction(s), byX_(sx), byY_(sy) {}
    void start(Node* t) override {
        TimedAction::start(t);
        fromX_ = t->scaleX();
        fromY_ = t->scaleY();
    }

protected:
    void update(float t) override {
        float endX = fromX_ * byX_, endY = fromY_ * byY_;
        target_->setScale(fromX_ + (endX - fromX_) * t, fromY_ + (endY - fromY_) * t);
    }

private:
    float byX_, byY_, fromX_ = 1, fromY_ = 1;
};

// Turns relative to the angle found at the start, so repeated passes add up.
class RotateBy : public TimedAction {
public:
    RotateBy(float s, float deg) : TimedAction(s), by_(deg) {}
    void start(Node* t) override {
        TimedAction::start(t);
        from_ = t->rotation();
    }

protected:
    void update(float t) override { target_->setRotation(from_ + by_ * t); }

private:
    float by_, from_ = 0;
};

class Blink : public TimedAction {
public:
    // At least one blink, since update() divides by the count.
    Blink(float s, int times) : TimedAction(s), times_(times > 0 ? times : 1) {}
    void start(Node* t) override {
        TimedAction::start(t);
        wasVisible_ = t->visible();
    }

protected:
    // Each of the `times` slices is hidden in its first half and shown in its second.
    void update(float t) override {
        if (t >= 1) {
            target_->setVisible(wasVisible_);
            return;
        }
        // With 2 blinks a slice is 0.5: t = 0.1 is hidden, t = 0.3 is shown, and t = 0.6 is 0.1
        // into the second slice, so hidden again.
        double slice = 1.0 / times_;
        double m = std::fmod(static_cast<double>(t), slice);
        target_->setVisible(m > slice / 2);
    }

private:
    int times_;
    bool wasVisible_ = true;
};

class FadeOut : public TimedAction {
public:
    explicit FadeOut(float s) : TimedAction(s) {}
    void start(Node* t) override {
        TimedAction::start(t);
        from_ = t->opacity();
    }

protected:
    // Fades from the opacity found at the start, not from 255: from 200, t = 0.25 gives 150.
    void update(float t) override { target_->setOpacity(static_cast<uint8_t>(std::lround(from_ * (1.0f - t)))); }

private:
    float from_ = 255;
};

class Delay : public TimedAction {
public:
    explicit Delay(float s) : TimedAction(s) {}

protected:
    void update(float) override {}
};

class CallBack : public InstantAction {
public:
    explicit CallBack(std::function<void(Node*)> fn) : fn_(std::move(fn)) {}

protected:
    void fire() override {
        if (fn_) fn_(target_);
    }

private:
    std::function<void(Node*)> fn_;
};

class RemoveSelf : public InstantAction {
protected:
    void fire() override { target_->removeFromParent(true); }
};

class Sequence : public Action {
public:
    explicit Sequence(std::vector<Ref<Action>> actions) : actions_(std::move(actions)) {
        // Dropping null entries here lets the other methods use each child unchecked.
        std::erase(actions_, nullptr);
    }
    void start(Node* t) override {
        Action::start(t);
        index_ = 0;
        stopped_ = false;
        // Only the first child starts now. The others start when their turn comes, so they read
        // the state their predecessor left.
        if (!actions_.empty()) actions_[0]->start(t);
    }
    // One step may finish several children: with two of 0.1 s and a dt of 0.25, both complete and
    // 0.05 is returned. An empty sequence returns the whole dt.
    float step(float dt) override {
        float rest = dt;
        while (index_ < actions_.size()) {
            rest = actions_[index_]->step(rest);
            // A call-back may have stopped us (stopAllActions, removeSelf with clean-up).
            if (stopped_) return 0;
            if (!actions_[index_]->done()) return 0;
            if (++index_ < actions_.size()) actions_[index_]->start(target_);
        }
        return rest;
    }
    bool done() const override { return index_ >= actions_.size(); }
    // Passed on to the current child so that nested sequences and repeats stop too; the flag keeps
    // a step in progress from starting the next child.
    void stop() override {
        stopped_ = true;
        if (index_ < actions_.size()) actions_[index_]->stop();
    }
    float duration() const override {
        float d = 0;
        for (auto& a : actions_) d += a->duration();
        return d;
    }

private:
    std::vector<Ref<Action>> actions_;
    size_t index_ = 0;
    bool stopped_ = false;
};

class RepeatForever : public Action {
public:
    explicit RepeatForever(Ref<Action> inner) : inner_(std::move(inner)) {}
    void start(Node* t) override {
        Action::start(t);
        stopped_ = false;
        if (inner_) inner_->start(t);
    }
    // Spends dt over as many passes as fit: with an inner action of 0.5 s and a dt of 1.2, two
    // passes complete and the third gets 0.2.
    float step(float dt) override {
        if (!inner_) return 0;
        float rest = dt;
        // A pass without duration runs once per frame, so it cannot spin forever.
        bool instant = inner_->duration() <= 0;
        // The cap bounds a frame when passes are tiny compared with dt; time still left after it
        // is dropped.
        for (int passes = 0; passes < 10000; ++passes) {
            rest = inner_->step(rest);
            if (stopped_ || !inner_->done()) return 0;
            inner_->start(target_);
            if (instant || rest <= 0) return 0;
        }
        return 0;
    }
    bool done() const override { return false; }
    void stop() override {
        stopped_ = true;
        if (inner_) inner_->stop();
    }

private:
    Ref<Action> inner_;
    bool stopped_ = false;
};

class Animate : public TimedAction {
public:
    // Total time is delay x frames x loops, so 4 frames of 0.1 s played twice take 0.8 s. The base
    // is initialised before anim_, so anim is still valid when read here.
    explicit Animate(std::shared_ptr<Animation> anim)
        : TimedAction(anim ? anim->delayPerFrame() * anim->frames().size() * std::max(anim->loops(), 1) : 0),
          anim_(std::move(anim)) {}
    void start(Node* t) override {
        TimedAction::start(t);
        // On a target that is not a Sprite this stays null, and the action only lets its time
        // pass.
        sprite_ = dynamic_cast<Sprite*>(t);
        shown_ = -1;
        if (sprite_) {
            // Must be saved before show(0) below replaces the picture.
            originalTexture_ = sprite_->textureRef();
            originalName_ = sprite_->pictureName();
            originalSize_ = sprite_->contentSize();
        }
        show(0);
    }

protected:
    void update(float t) override {
        if (!sprite_ || !anim_ || anim_->frames().empty()) return;
        size_t n = anim_->frames().size();
        if (t >= 1) {
            if (anim_->restoreOriginalFrame()) restore();
            else show(static_cast<int>(n) - 1);
            return;
        }
        int loops = std::max(anim_->loops(), 1);
        double pass = static_cast<double>(t) * loops;
        double within = pass - std::floor(pass);
        // With 4 frames and 2 loops, t = 0.7 is pass 1.4, so 0.4 x 4 = 1.6 picks frame 1. The
        // epsilon keeps rounding from holding a frame back at its boundary; the clamp below
        // catches the case where it reaches n.
        int frame = static_cast<int>(std::floor(within * n + kTimeEpsilon));
        show(std::min<int>(frame, static_cast<int>(n) - 1));
    }

private:
    void show(int index) {
        if (!sprite_ || !anim_ || index < 0 || index >= static_cast<int>(anim_->frames().size())) return;
        // Many steps fall within one frame's delay; the sprite is touched only when the index
        // changes.
        if (index == shown_) return;
        shown_ = index;
        const Animation::Frame& f = anim_->frames()[index];
        sprite_->setTexture(f.texture);
        sprite_->setPictureName(f.file);
    }
    void restore() {
        shown_ = -1;
        sprite_->setTexture(originalTexture_);
        sprite_->setPictureName(originalName_);
        // Set after the texture, so the saved size holds whatever the swap did to it.
        sprite_->setContentSize(originalSize_);
    }

    std::shared_ptr<Animation> anim_;
    Sprite* sprite_ = nullptr;
    Ref<Texture> originalTexture_;
    std::string originalName_;
    Size originalSize_;
    int shown_ = -1;
};

}  // namespace

Ref<Action> moveTo(float seconds, Vec2 to) { return std::make_shared<MoveTo>(seconds, to); }
Ref<Action> scaleBy(float seconds, float sx, float sy) { return std::make_shared<ScaleBy>(seconds, sx, sy); }
// Undoes scaleBy with the same factors when run after it: 1.1 becomes about 0.909. A zero factor
// has no inverse and leaves that axis unchanged.
Ref<Action> scaleByReverse(float seconds, float sx, float sy) {
    return std::make_shared<ScaleBy>(seconds, sx != 0 ? 1.0f / sx : 1.0f, sy != 0 ? 1.0f / sy : 1.0f);
}
Ref<Action> rotateBy(float seconds, float degrees) { return std::make_shared<RotateBy>(seconds, degrees); }
Ref<Action> blink(float seconds, int times) { return std::make_shared<Blink>(seconds, times); }
Ref<Action> fadeOut(float seconds) { return std::make_shared<FadeOut>(seconds); }
Ref<Action> delay(float seconds) { return std::make_shared<Delay>(seconds); }
Ref<Action> callback(std::function<void(Node*)> fn) { return std::make_shared<CallBack>(std::move(fn)); }
Ref<Action> removeSelf() { return std::make_shared<RemoveSelf>(); }
Ref<Action> sequence(std::vector<Ref<Action>> actions) { return std::make_shared<Sequence>(std::move(actions)); }
Ref<Action> repeatForever(Ref<Action> action) { return std::make_shared<RepeatForever>(std::move(action)); }

// Requests the texture when the frame is added, so playback only swaps references; the file name
// is kept for the sprite's picture name.
void Animation::addFrameFromFile(const std::string& file) {
    frames_.push_back({engine().textures().load(file), file});
}

Ref<Action> animate(std::shared_ptr<Animation> animation) { return std::make_shared<Animate>(std::move(animation)); }

}  // namespace eng
