#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/registry.h"
#include "platform/scene/behaviour.h"

/// What the four makeover scripts share: objects looked up once by name, the button and win
/// sounds, the enter chime, slides, the lit and spent looks of step buttons, the panels'
/// auto-scroll and the camera's stepped zoom.
class Makeover_Script : public tinsel::Behaviour {
public:
    /// A scene object by name, looked up once: tools ask for the same few objects every frame
    /// and a scene-wide search over hundreds of spots is not free.
    tinsel::SceneObject& named(std::string_view name);

    void button_sound_play();
    void win_sound_play();
    /// The id of an object's slide, so a tool grabbed on its way in knows where it rests.
    static std::string slide_id(const tinsel::SceneObject& o);

protected:
    tinsel::StepScript enter_sound();
    /// A local move over 0.3 s with the default ease.
    void slide(std::string_view name, double x, double y);
    /// White look (image or sprite) and its button enabled.
    /// Slides a world button on stage and enables it: it waits off stage disabled, so a tap
    /// there can never spend it early.
    void bring_in(std::string_view button, double x, double y);
    /// A way out: the button sound, then the makeover loading screen (scene 2) opens `key`.
    void leave_for(const char* key);
    void light(std::string_view button);
    /// A step done: its picture faded (`spent_look`) and, on a button, a tick badge
    /// ("Done_Tick") on its top right corner, which `light` puts away again.
    void spend(std::string_view button);
    void disable(std::string_view button);
    void enable(std::string_view button);

    /// Half a second after a panel opens, its list scrolls once from `start` to `end` (showing
    /// every choice), then back to `start`, so the first items are in view again. It stops
    /// where it is as soon as a finger touches the list, and when another list starts.
    tinsel::StepScript AutoScroll(tinsel::ObjectHandle view, double start, double end, double duration);
    /// Glides the camera to `local`, then steps its zoom by 0.05 towards `level` 80 times, 0.01 s
    /// apart: `up` raises it while it is at most the level, otherwise it is lowered while above.
    /// Several may run at once (a focus's in- and out-steps, a new focus before the last ended);
    /// each applies its own rule. The full view ends every glide still running, so a zoom-in
    /// cannot hold the camera near and leave the final buttons out of sight.
    void focus(tinsel::ObjectRef& camera, tinsel::Vec3 local, double level, bool up, bool full_view = false);

    // Item panels (makeup and dress-up).
    /// The name of the control just pressed: an item button's name is its key.
    std::string pressed_key();
    /// The panel of each category in a script's category table (entries with a `panel` member).
    template <class Script, class Table>
    static std::vector<tinsel::ObjectRef*> panels_of(Script& script, const Table& table) {
        std::vector<tinsel::ObjectRef*> out;
        for (const auto& c : table) out.push_back(&(script.*c.panel));
        return out;
    }
    /// Closes every one of `panels` (the camera pulls back to the whole figure).
    static void close_all(const std::vector<tinsel::ObjectRef*>& panels);
    /// Opens one panel of `panels` and closes the others; its list scrolls once.
    void open_only(const std::vector<tinsel::ObjectRef*>& panels, tinsel::ObjectRef& panel,
                   tinsel::ObjectRef& scroll);
    /// Items bought with a rewarded video earlier (stored key: container name + item name)
    /// lose their lock badge and answer again.
    void restore_unlocks(std::string_view container, const std::vector<tinsel::ObjectRef>& items);
    /// The art of `list` whose sprite name is `name`, or nullptr.
    static const tinsel::AssetRef* sprite_in(const std::vector<tinsel::AssetRef>& list,
                                             const std::string& name);
    /// Shows `layer` wearing `asset`.
    static void wear(tinsel::SceneObject& layer, const std::string& asset);
    /// A copy of `templ` under `holder`, made where the pointer is, wearing `asset`; it flies to
    /// `rest` (local) and grows to full size. Nullptr when the template is missing.
    tinsel::SceneObject* fly_in(tinsel::ObjectRef& templ, tinsel::SceneObject& holder,
                                const std::string& asset, tinsel::Vec2 rest);

private:
    std::map<std::string, tinsel::ObjectHandle, std::less<>> cache_;

private:
    /// The view's list while an auto-scroll begun at `epoch` with `touches` may still move it.
    tinsel::ScrollView* auto_scrolling(tinsel::ObjectHandle view, int epoch, std::uint64_t touches) const;
    int scroll_epoch_ = 0;

    tinsel::StepScript camera_focus(tinsel::ObjectHandle camera, tinsel::Vec3 local, double level, bool up,
                                    int epoch);
    int focus_epoch_ = 0;  ///< raised by the full view: older glides stop
};

/// The objects every makeover script addresses: music, the five button and five win sounds
/// and the three closing confetti effects.
template <class T>
void needs_makeover_basics(tinsel::BehaviourTable<T>& t) {
    // clang-format off
    t.needs({"Bg_Sound", "Button1", "Button2", "Button3", "Button4", "Button5", "Win_Sound1", "Win_Sound2",
             "Win_Sound3", "Win_Sound4", "Win_Sound5", "pp1", "pp2", "pp3"});
    // clang-format on
}

/// A spent step's tint: its own picture, faded, never a dark hole.
inline constexpr tinsel::Color spent_look{1, 1, 1, 0.55};

/// Sets the tint of an object's overlay image, or else of its sprite.
void set_look(tinsel::SceneObject& object, tinsel::Color tint);
