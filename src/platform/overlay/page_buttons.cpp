#include "platform/overlay/page_buttons.h"

#include "platform/content/registry.h"
#include "platform/scene/scene.h"
#include "platform/services/pages.h"

namespace tinsel {

namespace {
// The page a binding opens, as the press would find its handler: the first behaviour of the
// target that has it.
const std::string* page_of(const HandlerBinding& bind) {
    const SceneObject* target = bind.target.get();
    if (!target) return nullptr;
    for (const auto& b : target->behaviours()) {
        if (!b->type() || !b->type()->handlers.count(bind.handler)) continue;
        auto it = b->type()->page_handlers.find(bind.handler);
        return it == b->type()->page_handlers.end() ? nullptr : &it->second;
    }
    return nullptr;
}
}  // namespace

void hide_unaddressed_page_buttons(Scene& scene, const PageAddresses& addresses) {
    scene.for_each([&](SceneObject& o) {
        const Button* button = o.button();
        if (!button) return;
        for (const HandlerBinding& bind : button->on_click)
            if (const std::string* page = page_of(bind); page && addresses.get(*page).empty()) {
                o.set_active(false);
                return;
            }
    });
}

}  // namespace tinsel
