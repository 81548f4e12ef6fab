#pragma once
// Actions change a node over game time. Durations are exact in game time: the engine steps them
// with the frame's dt and carries any overshoot into the next action of a sequence, so a sequence
// of 1.0 s and 0.5 s calls a following call-back in the frame that reaches 1.5 s.
// An action object runs on one node at a time; build a new one to run it elsewhere.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/geometry.h"

namespace eng {

class Node;
class Texture;
template <class T> using Ref = std::shared_ptr<T>;

class Action {
public:
    virtual ~Action() = default;
    // Binds to the node and records its start state. Called when the action starts running.
    virtual void start(Node* target);
    // Advances by dt seconds; returns the part of dt not used (> 0 only once done).
    virtual float step(float dt) = 0;
    virtual bool done() const = 0;
    virtual void stop() {}  // stopped early by stopAction/stopAllActions or cleanup
    virtual float duration() const { return 0; }
    Node* target() const { return target_; }

protected:
    Node* target_ = nullptr;
};

// Base of actions with a fixed duration: update(t) with t from 0 to 1.
class TimedAction : public Action {
public:
    explicit TimedAction(float duration) : duration_(duration) {}
    void start(Node* target) override;
    float step(float dt) override;
    bool done() const override { return elapsed_ >= duration_; }
    float duration() const override { return duration_; }

protected:
    virtual void update(float t) = 0;
    float duration_;
    double elapsed_ = 0;
};

Ref<Action> moveTo(float seconds, Vec2 to);
// Multiplies the scale by (sx, sy) over the time, starting from the scale at start.
Ref<Action> scaleBy(float seconds, float sx, float sy);
// The reverse of scaleBy(s, sx, sy): scaleBy(s, 1/sx, 1/sy).
Ref<Action> scaleByReverse(float seconds, float sx, float sy);
Ref<Action> rotateBy(float seconds, float degrees);
// Toggles visibility `times` times evenly over the time; ends (and stops) with the visibility the
// node had at start.
Ref<Action> blink(float seconds, int times);
Ref<Action> fadeOut(float seconds);
Ref<Action> delay(float seconds);
// Calls fn with the node. Runs in the frame its turn comes.
Ref<Action> callback(std::function<void(Node*)> fn);
// Removes the node from its parent (with clean-up).
Ref<Action> removeSelf();
Ref<Action> sequence(std::vector<Ref<Action>> actions);
Ref<Action> repeatForever(Ref<Action> action);

// Frames of a frame animation: textures loaded from numbered files.
class Animation {
public:
    // Adds a frame from a picture file of the package (an empty frame when it is missing).
    void addFrameFromFile(const std::string& file);
    void setDelayPerFrame(float seconds) { delay_ = seconds; }
    float delayPerFrame() const { return delay_; }
    // When true, the sprite goes back to the frame it showed before each pass ends.
    void setRestoreOriginalFrame(bool on) { restore_ = on; }
    bool restoreOriginalFrame() const { return restore_; }
    void setLoops(int loops) { loops_ = loops; }
    int loops() const { return loops_; }
    struct Frame { Ref<Texture> texture; std::string file; };
    const std::vector<Frame>& frames() const { return frames_; }

private:
    std::vector<Frame> frames_;
    float delay_ = 0.1f;
    bool restore_ = false;
    int loops_ = 1;
};

// Plays an animation on a Sprite: frames × delay × loops seconds.
Ref<Action> animate(std::shared_ptr<Animation> animation);

}  // namespace eng
