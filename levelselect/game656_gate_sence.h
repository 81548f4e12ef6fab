#pragma once
// Level selection of game 656: the shared paged level select with this game's data.

#include "levelselect/level_select_sence.h"

class Game656GateSence : public LevelSelectSence {
public:
    static int curentPageNo;    // the page to show, from 1
    static bool changeBgMusic;  // whether the build restarts the music (false on page turns)

    static eng::Ref<eng::Scene> createScene(int curentPageNo, bool changeBgMusic);
    static eng::Ref<Game656GateSence> create();
    Game656GateSence();

    static const LevelSelectGame data;
};
