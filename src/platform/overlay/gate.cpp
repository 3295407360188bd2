#include "platform/overlay/gate.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/input/input.h"
#include "platform/input/locked.h"
#include "platform/overlay/build.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/contain.h"
#include "platform/scene/game_services.h"
#include "platform/scene/scene.h"
#include "platform/services/log.h"
#include "platform/services/messages.h"
#include "platform/services/pages.h"

namespace tinsel {

namespace {

constexpr const char* number_words[] = {"zero", "one", "two", "three", "four",
                                        "five", "six", "seven", "eight", "nine"};
// The keypad reads like a phone's top rows: 1 to 5, then 6 to 9 and 0.
constexpr int keypad[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0};
}  // namespace

// Shows the keys when the wait is over, and counts the wait down meanwhile.
class GateClock : public Behaviour {
public:
    explicit GateClock(ParentalGate& gate) : gate_(gate) {}
    void update() override { gate_.tick(); }

private:
    ParentalGate& gate_;
};

ParentalGate::ParentalGate(GameServices& game, PageOpener& pages, std::uint64_t seed)
    : game_(game), pages_(pages), rng_(static_cast<std::mt19937::result_type>(seed)) {}

bool ParentalGate::is_open() const { return root_.get() != nullptr; }

std::string ParentalGate::question() const {
    // Composed in the run's language: the catalogue has the sentence and each number word.
    const Messages& m = game_.messages();
    std::vector<std::string> words;
    for (int d : answer_) words.push_back(m.text(number_words[d]));
    return m.compose("Tap {0}, {1}, {2}", words);
}

void ParentalGate::request_action(const std::string& what, std::function<void()> passed) {
    if (is_open()) return;
    action_ = std::move(passed);
    open(what);
}

double ParentalGate::wait_left() const { return std::max(0.0, ready_at_ - game_.time()); }

bool ParentalGate::request(const std::string& page) {
    if (is_open()) return true;
    if (game_.page_addresses().get(page).empty()) {
        game_.log().error("pages: no address configured for the page \"" + page + "\"; nothing opened");
        return false;
    }
    action_ = nullptr;
    open(page);
    return true;
}

void ParentalGate::open(const std::string& page) {
    page_ = page;
    entered_.clear();
    Scene& scene = game_.scene();
    SceneObject& root = scene.create(root_name);
    root.add_canvas();
    root.set_runs_while_paused(true);  // the gate is the grown-up's, not the level's
    root_ = root.handle();
    build(root);
    root.add_behaviour<GateClock>(*this);
    if (wait_left() > 0) show_wait();
    else ask();
    // A page button marked `once` has just spent itself on this request; the gate gives it back.
    asker_ = {};
    if (SceneObject* c = game_.input().firing_control().get())
        if (const Button* b = c->button(); b && b->once && !b->enabled) asker_ = c->handle();
}

// A new question: three different digits (no key is pressed twice) and the keys dealt to
// fresh places, so neither the answer nor a key's place can be learnt by heart.
void ParentalGate::ask() {
    std::array<int, 10> all{};
    std::iota(all.begin(), all.end(), 0);
    std::shuffle(all.begin(), all.end(), rng_);
    std::copy_n(all.begin(), digits, answer_.begin());
    std::shuffle(all.begin(), all.end(), rng_);
    for (int place = 0; place < 10; ++place)
        if (SceneObject* key = keys_[static_cast<std::size_t>(all[static_cast<std::size_t>(place)])].get())
            key->set_local_position({-240.0 + 120 * (place % 5), -52.0 - 120 * (place / 5), 0});
    asking_ = true;
    for (auto& key : keys_)
        if (SceneObject* k = key.get()) k->set_active(true);
    for (auto& slot : slots_)
        if (SceneObject* o = slot.get()) o->set_active(true);
    if (SceneObject* q = question_.get()) q->label()->text = question();
}

void ParentalGate::show_wait() {
    asking_ = false;
    for (auto& key : keys_)
        if (SceneObject* k = key.get()) k->set_active(false);
    for (auto& slot : slots_)
        if (SceneObject* o = slot.get()) o->set_active(false);
    if (SceneObject* q = question_.get())
        q->label()->text = game_.messages().compose("Try again in {0} s", {std::to_string(static_cast<int>(std::ceil(wait_left())))});
}

void ParentalGate::tick() {
    if (!is_open() || asking_) return;
    if (wait_left() > 0) show_wait();
    else ask();
}

// Laid out on its own canvas, created last, so it is drawn over everything and takes every
// press: a press on the shade or the card off the keys is a slip, answered as a wrong answer.
void ParentalGate::build(SceneObject& root) {
    Scene& scene = game_.scene();
    SceneObject& shade = image_object(scene, root, "Gate_Shade", "", {1280, 720}, {0, 0});
    shade.image()->tint = {0.13, 0.07, 0.2, 0.62};
    shade.image()->blocks_pointer = true;
    SceneObject& panel = image_object(scene, root, "Gate_Panel", "Gate/Panel", {760, 500}, {0, -25});
    panel.image()->blocks_pointer = true;
    // Over the shade and the card, under the keys: a picture-less button, so nothing squishes.
    SceneObject& off_keys = scene.create(off_keys_name, &root);
    Button& slip = off_keys.add_button();
    slip.size = {1280, 720};
    slip.listeners.push_back([this] { this->wrong(); });
    label_object(scene, root, "Gate_Title", "For grown-ups", 44, {0, 176});
    question_ = label_object(scene, root, "Gate_Question", "", 38, {0, 106}).handle();
    slots_.clear();
    for (int i = 0; i < digits; ++i) {
        SceneObject& slot = image_object(scene, root, "Gate_Slot_" + std::to_string(i + 1), "Gate/Slot", {52, 52},
                                         {-70.0 + 70 * i, 48});
        slots_.push_back(slot.handle());
    }
    keys_.assign(10, {});
    for (int i = 0; i < 10; ++i) {
        const int digit = keypad[i];
        SceneObject& key = image_object(scene, root, key_name(digit), "Gate/Key", {104, 104},
                                        {-240.0 + 120 * (i % 5), -52.0 - 120 * (i / 5)});
        key.add_button().listeners.push_back([this, digit] { this->key(digit); });
        label_object(scene, key, key_name(digit) + "_Label", std::to_string(digit), 56, {0, 2}, {1, 1, 1, 1});
        keys_[static_cast<std::size_t>(digit)] = key.handle();
    }
    // 92: at least 48 px for a finger on a small phone held sideways (390 px tall).
    SceneObject& close = image_object(scene, root, close_name, "Gate/Close", {92, 92}, {322, 170});
    close.add_button().listeners.push_back([this] { this->close(); });
}

void ParentalGate::key(int digit) {
    if (!asking() || static_cast<int>(entered_.size()) >= digits) return;
    entered_.push_back(digit);
    if (SceneObject* slot = slots_[entered_.size() - 1].get()) slot->image()->asset = "Gate/Slot_Full";
    if (static_cast<int>(entered_.size()) < digits) return;
    if (!std::equal(entered_.begin(), entered_.end(), answer_.begin())) return wrong();
    const std::string page = page_;
    auto action = std::move(action_);
    wrong_in_a_row_ = 0;
    close();
    if (action) contain(nullptr, "gate action", action);
    else pages_.open(game_.page_addresses().get(page));
}

void ParentalGate::wrong() {
    if (!is_open()) return;
    // While it waits there is no question to get wrong: a tap off the card just closes it.
    if (!asking_) return close();
    // The soft "no" a locked button gives; the gate goes at once, so its wobble never shows.
    if (SceneObject* root = root_.get()) answer_locked(game_.scene(), *root);
    const bool shut = ++wrong_in_a_row_ >= wrong_before_lockout;
    if (shut) wrong_in_a_row_ = 0;
    ready_at_ = std::max(ready_at_, game_.time() + (shut ? lockout : wait_after_wrong));
    close();
}

void ParentalGate::close() {
    if (SceneObject* root = root_.get()) game_.scene().destroy(*root);
    if (SceneObject* asker = asker_.get())
        if (Button* b = asker->button()) b->enabled = true;
    asker_ = {};
    action_ = nullptr;
    root_ = {};
    question_ = {};
    asking_ = false;
    keys_.clear();
    slots_.clear();
    entered_.clear();
    page_.clear();
}

}  // namespace tinsel
