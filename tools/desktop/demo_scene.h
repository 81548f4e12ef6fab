#pragma once
// A self-contained demo for the desktop window (pellorin --demo): generated pictures, a Chinese
// label and a tap-to-spin square, cycling through the six transitions every few seconds. Needs
// no package. Layout (fractions of the window): a dark blue backdrop, a red square at
// (25 %, 50 %), a green square at (75 %, 50 %), the label near the top.

#include <memory>

#include "engine/runtime/app.h"
#include "engine/scene/layer.h"

namespace demo {

inline constexpr float kSceneSeconds = 3.0f;  // each demo scene shows this long, then moves on

// The demo's scene number `index` (0, 1, ...); even and odd scenes swap the squares' colours.
eng::Ref<eng::Scene> makeDemoScene(int index);
std::unique_ptr<eng::App> makeDemoApp();

}  // namespace demo
