/*
 * Describes game 657 to the shared level select and builds its scene. Page and music flag live in
 * statics that the base class reaches through data, which lets it correct the page number in
 * place.
 */
#include "levelselect/game657_gate_sence.h"

#include "app/scene_shape.h"
#include "games/game657/game657_game_sence.h"

int Game657GateSence::curentPageNo = 1;
bool Game657GateSence::changeBgMusic = true;

// Three pages of 15 levels, each with columns at 20 to 80 percent and rows at 70, 50 and 30. The
// page dots stand at 46, 50 and 54, centred on the window.
const LevelSelectGame Game657GateSence::data{
    .total = 45,
    .perPage = 15,
    .columns = 5,
    .iconX0 = 20, .iconDX = 15, .iconY0 = 70, .iconDY = 20,
    .iconScale = 0.65f,
    .openIcon = "game657_gate_open.png",
    .closedIcon = "game657_gate_close.png",
    .numberFontSize = 44,
    .numberDx = 1,
    .showPageDots = true, .dotX0 = 46, .dotDX = 4, .dotY = 10,
    .background = "game657_gatebg.png",
    .music = "game657_bgmusic_gate.mp3",
    .finishGateId = &game::progress::finishGateId657,
    .curentPageNo = &Game657GateSence::curentPageNo,
    .changeBgMusic = &Game657GateSence::changeBgMusic,
    .createScene = &Game657GateSence::createScene,
    .openPlayScene = &Game657GameSence::createScene,
};

Game657GateSence::Game657GateSence() : LevelSelectSence(data) {}

eng::Ref<eng::Scene> Game657GateSence::createScene(int page, bool changeMusic) {
    // Both must be stored before the layer is built, because its init reads them.
    curentPageNo = page;
    changeBgMusic = changeMusic;
    return game::sceneWithLayer<Game657GateSence>();
}

eng::Ref<Game657GateSence> Game657GateSence::create() { return game::createLayer<Game657GateSence>(); }
