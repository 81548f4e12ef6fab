#pragma once
// Steady frame pacing: real time accumulates, the game ticks in whole frame intervals, and the
// loop sleeps until the next one is due. After a stall only `maxCatchUp` ticks run at once, the
// rest of the backlog is dropped (the game slows down instead of running in bursts).

namespace eng::sdl {

class FramePacer {
public:
    explicit FramePacer(double interval, int maxCatchUp = 4);
    void setInterval(double interval);
    double interval() const { return interval_; }
    // Adds `elapsed` real seconds; returns how many ticks are due now.
    int advance(double elapsed);
    // Real seconds until the next tick is due (0 when one is due already).
    double untilNext() const;
    // Forgets accumulated time (after the loop was stopped, so no burst follows).
    void reset() { accumulated_ = 0; }

private:
    double interval_;
    int maxCatchUp_;
    double accumulated_ = 0;
};

}  // namespace eng::sdl
