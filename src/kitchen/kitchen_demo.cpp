#include "kitchen/kitchen_demo.h"

using tinsel::DemoRule;
using tinsel::SceneView;

namespace kitchen_demo {

tinsel::DemoTable table(std::string scene, std::string game, std::string next, kitchen_picker::Kitchen kitchen) {
    tinsel::DemoTable t;
    t.scene = std::move(scene);
    t.game = std::move(game);
    t.finish = "HomeButtonWin";
    t.won = "LevelComplete";
    t.next = std::move(next);
    t.settle = 0.25;
    // Between two customers, and from the last one to the end panel, there is nothing to do.
    t.patience = 60;
    t.avoid = {"*Lock*", "HomeButton", "RateButton", "MoreButton*", "NextButton", "HomeButtonLose"};
    t.rules = {
        DemoRule::tap("Character?-coin"),
        DemoRule::picker([k = std::move(kitchen)](const SceneView& v) { return kitchen_picker::pick(k, v); }),
        DemoRule::tap("RetryButton"),
        DemoRule::tap("HomeButtonWin"),
    };
    return t;
}

}  // namespace kitchen_demo
