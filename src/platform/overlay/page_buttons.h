#pragma once

namespace tinsel {

class PageAddresses;
class Scene;

/// Puts away every button of the scene bound to a handler that opens a page with no address
/// (`BehaviourTable::opens_page`): a button that can open nothing is not shown. Run once as a
/// scene begins.
void hide_unaddressed_page_buttons(Scene& scene, const PageAddresses& addresses);

}  // namespace tinsel
