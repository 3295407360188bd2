#pragma once
#include <string>

#include "platform/game/game.h"

namespace tinsel_test {

/// The shipped content names no page; the tests' pages, as a packager would give them (a page
/// button shows only with an address).
inline void give_test_pages(tinsel::Game& game) {
    for (const char* page : {"store", "developer", "privacy"})
        game.page_addresses().set(page, std::string("https://tinsel.example/") + page);
}

}  // namespace tinsel_test
