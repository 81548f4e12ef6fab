#pragma once
// The first scene of every launch: loads the shared pictures into the texture cache in the
// background, preloads four effects, shows a running percentage and replaces itself with the main
// menu on the last completion, whatever their order and whether or not each file exists.
// No listeners, no schedule, no music.

#include <string>
#include <vector>

#include "engine/scene/label.h"
#include "engine/scene/layer.h"

namespace eng {
class Texture;
}

class LoadingSence : public eng::Layer {
public:
    // Number of games in the chooser; also the number of "gate<i>.png" pictures loaded here.
    static int objNum;

    static eng::Ref<eng::Scene> createScene();
    static eng::Ref<LoadingSence> create();
    bool init();

    // One completed background load (the texture is ignored: a missing file counts too).
    void loadingCallBack(eng::Texture* texture);

    // The pictures requested, in request order: 48 + objNum names.
    static std::vector<std::string> pictureList();
    int loaded() const { return loaded_; }
    int total() const { return total_; }
    const eng::Label* percentLabel() const { return percentLabel_; }

private:
    eng::Size winSize_;
    eng::Label* textLabel_ = nullptr;
    eng::Label* percentLabel_ = nullptr;
    int total_ = 0;
    int loaded_ = 0;
};
