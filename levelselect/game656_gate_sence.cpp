/*
 * Supplies the shared level select with the layout, files and scene functions of game 656. The
 * base class reads the page and the music flag through pointers in data, so createScene sets both
 * statics before it builds the layer.
 */
#include "levelselect/game656_gate_sence.h"

#include "app/scene_shape.h"
#include "games/game656/game656_game_sence.h"

int Game656GateSence::curentPageNo = 1;
bool Game656GateSence::changeBgMusic = true;

// The 140 levels fill five pages of four rows, with columns at 14 to 86 percent and rows at 75,
// 58, 41 and 24. The five dots run from 42 to 58.
const LevelSelectGame Game656GateSence::data{
    .total = 140,
    .perPage = 28,
    .columns = 7,
    .iconX0 = 14, .iconDX = 12, .iconY0 = 75, .iconDY = 17,
    .iconScale = 0.55f,
    .openIcon = "game656_gateicon.png",
    .closedIcon = "game656_gateicon_close.png",
    .numberFontSize = 44,
    .numberDx = -3,
    .showPageDots = true, .dotX0 = 42, .dotDX = 4, .dotY = 6,
    .background = "game656_gatebg.png",
    .music = "game656_bgmusic_gate.mp3",
    .finishGateId = &game::progress::finishGateId656,
    .curentPageNo = &Game656GateSence::curentPageNo,
    .changeBgMusic = &Game656GateSence::changeBgMusic,
    .createScene = &Game656GateSence::createScene,
    .openPlayScene = &Game656GameSence::createScene,
};

Game656GateSence::Game656GateSence() : LevelSelectSence(data) {}

eng::Ref<eng::Scene> Game656GateSence::createScene(int page, bool changeMusic) {
    curentPageNo = page;
    changeBgMusic = changeMusic;
    return game::sceneWithLayer<Game656GateSence>();
}

eng::Ref<Game656GateSence> Game656GateSence::create() { return game::createLayer<Game656GateSence>(); }
