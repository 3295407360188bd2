/*
 * Turns a loading screen's key into a scene index through the scene_for function it is given, then
 * names that scene as the coming one or loads it.
 */
#include "shell/loading_route.h"

#include "platform/game/game.h"

std::vector<int> route_scenes(std::span<const LoadingRoute> routes) {
    std::vector<int> out;
    for (const auto& r : routes) out.push_back(r.index);
    return out;
}

int route_index(std::span<const LoadingRoute> routes, const std::string& key) {
    // Compares the text, not the pointers; with duplicate keys the first entry wins.
    for (const auto& r : routes)
        if (key == r.key) return r.index;
    return -1;
}

void prepare_route(tinsel::Behaviour& screen, const std::string& key, int (*scene_for)(const std::string&)) {
    // Index 0 is a valid scene. An unknown key passes silently here because load_route reports it.
    if (int index = scene_for(key); index >= 0) screen.scenes().prepare(index);
}

void load_route(tinsel::Behaviour& screen, const char* screen_name, const std::string& key,
                int (*scene_for)(const std::string&)) {
    int index = scene_for(key);
    if (index < 0) {
        screen.log().error(std::string(screen_name) + ": no scene for the destination key \"" + key +
                           "\"; staying on the loading screen");
        return;
    }
    screen.scenes().load(index);
}
