/*
 * Sets up the shared level select for the picture quiz, which opens from here and returns here.
 * The chosen page and the music flag are stored in statics before the build, where the base class
 * picks them up through data.
 */
#include "levelselect/game658_gate_sence.h"

#include "app/scene_shape.h"
#include "games/game658/game658_game_sence.h"

int Game658GateSence::curentPageNo = 1;
bool Game658GateSence::changeBgMusic = true;

// The total and page size must match kLastLevel and kLevelsPerPage in Game658GameSence, whose back
// button works out the page from them. This gives 16 pages of three rows, and with the dots off
// their positions are not used.
const LevelSelectGame Game658GateSence::data{
    .total = 336,
    .perPage = 21,
    .columns = 7,
    .iconX0 = 14, .iconDX = 12, .iconY0 = 62, .iconDY = 17,
    .iconScale = 0.9f,
    .openIcon = "game658_gateicon.png",
    .closedIcon = "game658_gateicon_close.png",
    .numberFontSize = 50,
    .numberDx = 0,
    .showPageDots = false, .dotX0 = 0, .dotDX = 0, .dotY = 0,
    .background = "game658_gatebg.png",
    .music = "game658_bgmusic_gate.mp3",
    .finishGateId = &game::progress::finishGateId658,
    .curentPageNo = &Game658GateSence::curentPageNo,
    .changeBgMusic = &Game658GateSence::changeBgMusic,
    .createScene = &Game658GateSence::createScene,
    .openPlayScene = &Game658GameSence::createScene,
};

Game658GateSence::Game658GateSence() : LevelSelectSence(data) {}

eng::Ref<eng::Scene> Game658GateSence::createScene(int page, bool changeMusic) {
    curentPageNo = page;
    changeBgMusic = changeMusic;
    return game::sceneWithLayer<Game658GateSence>();
}

eng::Ref<Game658GateSence> Game658GateSence::create() { return game::createLayer<Game658GateSence>(); }
