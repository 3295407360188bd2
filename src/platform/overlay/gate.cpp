#include "platform/overlay/gate.h"

#include <algorithm>
#include <numeric>

#include "platform/input/locked.h"
#include "platform/game/game.h"
#include "platform/scene/scene.h"

namespace tinsel {

namespace {

constexpr const char* number_words[] = {"zero", "one", "two", "three", "four",
                                        "five", "six", "seven", "eight", "nine"};
// The keypad reads like a phone's top rows: 1 to 5, then 6 to 9 and 0.
constexpr int keypad[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0};
const Color plum{0.29, 0.13, 0.25, 1};

SceneObject& image_object(Scene& scene, SceneObject& parent, const std::string& name, const std::string& asset,
                          Vec2 size, Vec2 at) {
    SceneObject& o = scene.create(name, &parent);
    Image& img = o.add_image();
    img.asset = asset;
    img.size = size;
    o.set_local_position({at.x, at.y, 0});
    return o;
}

SceneObject& label_object(Scene& scene, SceneObject& parent, const std::string& name, const std::string& text,
                          double font_size, Vec2 at, Color colour = plum) {
    SceneObject& o = scene.create(name, &parent);
    Label& l = o.add_label();
    l.text = text;
    l.font_size = font_size;
    l.color = colour;
    l.size = {680, font_size * 1.4};
    o.set_local_position({at.x, at.y, 0});
    return o;
}

}  // namespace

ParentalGate::ParentalGate(Game& game, std::uint64_t seed) : game_(game), rng_(static_cast<std::mt19937::result_type>(seed)) {}

bool ParentalGate::is_open() const { return root_.get() != nullptr; }

std::string ParentalGate::question() const {
    std::string q = "Tap ";
    for (int i = 0; i < digits; ++i) q += std::string(i ? ", " : "") + number_words[answer_[static_cast<size_t>(i)]];
    return q;
}

bool ParentalGate::request(const std::string& page) {
    if (is_open()) return true;
    if (game_.page_addresses().get(page).empty()) {
        game_.log().error("pages: no address configured for the page \"" + page + "\"; nothing opened");
        return false;
    }
    // Three different digits, so no key is pressed twice.
    std::array<int, 10> all{};
    std::iota(all.begin(), all.end(), 0);
    std::shuffle(all.begin(), all.end(), rng_);
    std::copy_n(all.begin(), digits, answer_.begin());
    page_ = page;
    entered_.clear();
    Scene& scene = game_.scene();
    SceneObject& root = scene.create(root_name);
    root.add_canvas();
    root.set_runs_while_paused(true);  // the gate is the grown-up's, not the level's
    root_ = root.handle();
    build(root);
    // A page button marked `once` has just spent itself on this request; the gate gives it back.
    asker_ = {};
    if (SceneObject* c = game_.input().firing_control().get())
        if (const Button* b = c->button(); b && b->once && !b->enabled) asker_ = c->handle();
    return true;
}

// Laid out on its own canvas, created last, so it is drawn over everything and takes every
// press: the shade swallows those that miss the keys.
void ParentalGate::build(SceneObject& root) {
    Scene& scene = game_.scene();
    SceneObject& shade = image_object(scene, root, "Gate_Shade", "", {1280, 720}, {0, 0});
    shade.image()->tint = {0.13, 0.07, 0.2, 0.62};
    shade.image()->blocks_pointer = true;
    SceneObject& panel = image_object(scene, root, "Gate_Panel", "Gate/Panel", {760, 500}, {0, -25});
    panel.image()->blocks_pointer = true;
    label_object(scene, root, "Gate_Title", "For grown-ups", 44, {0, 168});
    label_object(scene, root, "Gate_Question", question(), 38, {0, 108});
    slots_.clear();
    for (int i = 0; i < digits; ++i) {
        SceneObject& slot = image_object(scene, root, "Gate_Slot_" + std::to_string(i + 1), "Gate/Slot", {52, 52},
                                         {-70.0 + 70 * i, 48});
        slots_.push_back(slot.handle());
    }
    for (int i = 0; i < 10; ++i) {
        const int digit = keypad[i];
        SceneObject& key = image_object(scene, root, key_name(digit), "Gate/Key", {104, 104},
                                        {-240.0 + 120 * (i % 5), -52.0 - 120 * (i / 5)});
        key.add_button().listeners.push_back([this, digit] { this->key(digit); });
        label_object(scene, key, key_name(digit) + "_Label", std::to_string(digit), 56, {0, 2}, {1, 1, 1, 1});
    }
    // 92: at least 48 px for a finger on a small phone held sideways (390 px tall).
    SceneObject& close = image_object(scene, root, close_name, "Gate/Close", {92, 92}, {322, 170});
    close.add_button().listeners.push_back([this] { this->close(); });
}

void ParentalGate::key(int digit) {
    if (!is_open() || static_cast<int>(entered_.size()) >= digits) return;
    entered_.push_back(digit);
    if (SceneObject* slot = slots_[entered_.size() - 1].get()) slot->image()->asset = "Gate/Slot_Full";
    if (static_cast<int>(entered_.size()) < digits) return;
    const bool right = std::equal(entered_.begin(), entered_.end(), answer_.begin());
    const std::string page = page_;
    if (!right) {
        // The soft "no" a locked button gives; the gate goes at once, so its wobble never shows.
        if (SceneObject* root = root_.get()) answer_locked(game_.scene(), *root);
    }
    close();
    if (right) game_.pages().open(game_.page_addresses().get(page));
}

void ParentalGate::close() {
    if (SceneObject* root = root_.get()) game_.scene().destroy(*root);
    if (SceneObject* asker = asker_.get())
        if (Button* b = asker->button()) b->enabled = true;
    asker_ = {};
    root_ = {};
    slots_.clear();
    entered_.clear();
    page_.clear();
}

}  // namespace tinsel
