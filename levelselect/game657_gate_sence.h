#pragma once
// Level selection of game 657: the shared paged level select with this game's data.

#include "levelselect/level_select_sence.h"

class Game657GateSence : public LevelSelectSence {
public:
    static int curentPageNo;    // the page to show, from 1
    static bool changeBgMusic;  // whether the build restarts the music (false on page turns)

    static eng::Ref<eng::Scene> createScene(int curentPageNo, bool changeBgMusic);
    static eng::Ref<Game657GateSence> create();
    Game657GateSence();

    static const LevelSelectGame data;
};
