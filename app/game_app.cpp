/*
 * Brings the game up on the engine and ties its frame loop to the app's background and foreground
 * hooks. launch() prepares the text catalogue, the view and the frame rate before it runs the
 * loading scene, so that scene starts with all three in place. The factory at the end gives the
 * backend a new app object.
 */
#include "app/game_app.h"

#include <cstdio>

#include "app/game_info.h"
#include "engine/data/catalogue.h"
#include "engine/resources/package.h"
#include "engine/runtime/engine.h"
#include "scenes/loading_sence.h"

namespace game {

eng::GLContextAttributes GameApp::glContextAttributes() const {
    eng::GLContextAttributes attributes;
    attributes.red = attributes.green = attributes.blue = attributes.alpha = 8;
    attributes.depth = 24;
    attributes.stencil = 8;
    attributes.multisampleSamples = 0;
    return attributes;
}

bool GameApp::launch() {
    eng::Engine& engine = eng::engine();
    eng::PlistError error;
    if (!engine.catalogue().loadFromPackage(engine.package(), kCatalogueFile, error)) {
        // The game still runs: every text reads as empty.
        engine.catalogue().clear();
        std::fprintf(stderr, "pellorin: catalogue not loaded: %s\n", error.text().c_str());
    }
    // A view that already exists is kept, and the first scene runs only once there is one.
    if (!engine.hasView()) engine.createView(kAppTitle);
    engine.setShowStats(false);
    engine.setFrameInterval(kFrameInterval);
    engine.runFirstScene(LoadingSence::createScene());
    return true;
}

void GameApp::background() { eng::engine().stopLoop(); }

void GameApp::foreground() { eng::engine().startLoop(); }

}  // namespace game

eng::App* eng::createGameApp() { return new game::GameApp(); }
