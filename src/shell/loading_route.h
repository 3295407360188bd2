#pragma once
#include <span>
#include <string>
#include <vector>

namespace tinsel {
class Behaviour;
}

/// One entry of a loading screen's key map.
struct LoadingRoute {
    const char* key;
    int index;
};

/// Every scene index the routes lead to (declared to `tinsel check`).
std::vector<int> route_scenes(std::span<const LoadingRoute> routes);

/// The index of the first route whose key equals `key`, or -1.
int route_index(std::span<const LoadingRoute> routes, const std::string& key);

/// Names the scene `key` maps to as the one coming (`SceneManager::prepare`); nothing for an
/// unknown key.
void prepare_route(tinsel::Behaviour& screen, const std::string& key, int (*scene_for)(const std::string&));

/// Loads the scene that `key` maps to. An unknown key loads nothing: the screen stays up and
/// the log names the key, so a caller that forgot to write one is easy to find.
void load_route(tinsel::Behaviour& screen, const char* screen_name, const std::string& key,
                int (*scene_for)(const std::string&));
