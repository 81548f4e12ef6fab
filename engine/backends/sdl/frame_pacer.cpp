#include "engine/backends/sdl/frame_pacer.h"

#include <algorithm>

namespace eng::sdl {

FramePacer::FramePacer(double interval, int maxCatchUp) : maxCatchUp_(std::max(1, maxCatchUp)) {
    setInterval(interval);
}

void FramePacer::setInterval(double interval) { interval_ = interval > 0 ? interval : 1.0 / 60.0; }

int FramePacer::advance(double elapsed) {
    if (elapsed > 0) accumulated_ += elapsed;
    // A tiny tolerance so that a frame which arrives a hair early (timer rounding) still ticks.
    const double epsilon = interval_ * 1e-3;
    int due = int((accumulated_ + epsilon) / interval_);
    if (due > maxCatchUp_) {
        accumulated_ = 0;  // drop the backlog beyond what we catch up
        return maxCatchUp_;
    }
    accumulated_ = std::max(0.0, accumulated_ - due * interval_);
    return due;
}

double FramePacer::untilNext() const { return std::max(0.0, interval_ - accumulated_); }

}  // namespace eng::sdl
