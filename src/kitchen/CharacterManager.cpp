#include "kitchen/CharacterManager.h"

#include "kitchen/heart_meter.h"
#include <algorithm>
#include <cmath>

#include "kitchen/CoinManager.h"
#include "kitchen/FirstServeHand.h"
#include "kitchen/GetClickedItem.h"
#include "kitchen/PlaceHolderManager.h"
#include "kitchen/kitchen_ops.h"
#include "platform/game/game.h"
#include "platform/input/frame.h"
#include "platform/scene/playback.h"
#include "platform/scene/sprite_assets.h"
#include "platform/services/log.h"
#include "platform/services/random.h"
#include "platform/scene/tweens.h"
#include "shell/Christmas_GameManager.h"
#include "shell/Helper.h"

using namespace tinsel;

TINSEL_BEHAVIOUR(CharacterManager, t) {
    t.field("Customer", &CharacterManager::Customer);
    t.field("CharOneExp", &CharacterManager::CharOneExp);
    t.field("CharTwoExp", &CharacterManager::CharTwoExp);
    t.field("CharThreeExp", &CharacterManager::CharThreeExp);
    t.field("CharFourExp", &CharacterManager::CharFourExp);
    t.field("CustomerPlaceHolder", &CharacterManager::CustomerPlaceHolder);
    // Scene objects this class looks up by name are listed here, so a new find() needs its name
    // added too.
    t.needs({"Character1", "Character2", "Character3", "Character4", "Character1-coin", "Character2-coin",
             "Character3-coin", "Character4-coin", "heart", "TargetCoin", "LevelComplete", "LevelFailed",
             "CoinEarnedComplete", "CoinEarnedFailed", "bg", "s_heart", "s_customer_come", "s_order", "s_btn",
             "s_lose", "s_win", "s_win2", "p_final"});
}

namespace {
constexpr double off_screen_x = -10;   // a customer left of this is not at the counter
constexpr double gone_x = -15;         // where customers wait and leave to
constexpr double bubble_shown = 0.6;   // the order bubble's scale while it shows
const Color green{152 / 255.0, 255 / 255.0, 0, 207 / 255.0};
const Color yellow{225 / 255.0, 204 / 255.0, 0, 207 / 255.0};
const Color red{222 / 255.0, 15 / 255.0, 0, 203 / 255.0};

void tint(SceneObject* o, Color c) {
    if (o && o->sprite()) o->sprite()->tint = c;
}

// Seconds into a walk-in from local x `from` to `to` (over `walk` s) after which the customer's
// bubble, at its shown scale, lies wholly inside the frame. The edge places sit so near the
// frame's side that a bubble popping on time would show half of it cut off.
double bubble_fits_after(const SceneObject& customer, const SceneObject& bubble, double from, double to, double walk) {
    if (!bubble.sprite() || !customer.scene()) return 0;
    const double sx = std::abs(customer.world_scale().x);
    const double half = bubble.sprite()->size.x / 2 * bubble_shown * sx;
    const double offset = bubble.local_position().x * sx;
    const SceneObject* parent = customer.parent();
    auto world_x = [&](double x) {
        return parent ? parent->world_matrix().apply({x, customer.local_position().y}).x : x;
    };
    const Rect frame = Frame::world_rect(*customer.scene());
    const double lo = frame.min.x + half - offset, hi = frame.max.x - half - offset;
    const double a = world_x(from), b = world_x(to);
    if (b < lo || b > hi) return walk;  // never fits: at least the customer has arrived
    if (a >= lo && a <= hi) return 0;
    return walk * ((a < lo ? lo : hi) - a) / (b - a);
}
}  // namespace

// goList, visits_ and lowered_ run parallel to Customer and must be sized before the first call
// indexes them. With a CustomerCounter of 5 the heart target reads "0/2", as the halving is in
// whole numbers.
void CharacterManager::start() {
    goList.assign(Customer.size(), ObjectHandle{});
    visits_.assign(Customer.size(), 0);
    lowered_.assign(Customer.size(), false);
    if (PlaceHolderManager* c = counter()) {
        c->CustomerCounter = 5;
        set_text(*this, find("TargetCoin"), "0/" + std::to_string(c->CustomerCounter / 2));
        TargetHeart = 0;
        invoke_repeating("CallCustomer", 2, c->CustomerCallTime, [this] { CallCustomer(); });
    }
}

PlaceHolderManager* CharacterManager::counter() {
    return scene_single<PlaceHolderManager>(*this, "PlaceHolderManager");
}

// Follows child indices down from the customer: {0, 1} means the second child of its first child.
// A missing step gives null, logged once per customer name, so callers must test the result.
SceneObject* CharacterManager::part(SceneObject& customer, std::initializer_list<int> path) {
    SceneObject* o = &customer;
    for (int i : path) {
        o = o->child(static_cast<std::size_t>(i));
        if (!o) {
            log().error_once("kitchen|customer|" + customer.name(),
                             "customer \"" + customer.name() + "\" lacks the body/bubble/slot children");
            return nullptr;
        }
    }
    return o;
}

// The number comes from the object's name, not its place in Customer. Only "Character1" to
// "Character4" count; any other name, such as "Character10", gives 0, which callers treat as
// having no faces and no coin.
int CharacterManager::number_of(const SceneObject& customer) {
    const std::string& n = customer.name();
    if (n.size() == 10 && n.rfind("Character", 0) == 0 && n[9] >= '1' && n[9] <= '4') return n[9] - '0';
    return 0;
}

const std::vector<AssetRef>* CharacterManager::expressions(const SceneObject& customer) const {
    switch (number_of(customer)) {
        case 1: return &CharOneExp;
        case 2: return &CharTwoExp;
        case 3: return &CharThreeExp;
        case 4: return &CharFourExp;
        default: return nullptr;
    }
}

// ---- the calls --------------------------------------------------------------------------------

void CharacterManager::CallCustomer() {
    PlaceHolderManager* c = counter();
    if (!c || ended_) return;
    if (countCustomer > c->CustomerCounter) {
        ended_ = true;
        start_script(LoadFinalPanel());
    } else {
        start_script(MoveCutomer());
    }
}

StepScript CharacterManager::MoveCutomer() {
    PlaceHolderManager* c = counter();
    if (!c || Customer.empty()) co_return;
    const int n = static_cast<int>(Customer.size());
    int index = characterSeq % n;
    if (!Customer[index].get() || Customer[index]->position().x >= off_screen_x) index = 0;
    SceneObject* chosen = Customer[index].get();
    if (!chosen || chosen->position().x >= off_screen_x - 1) co_return;  // nobody free: not counted
    const ObjectHandle who = chosen->handle();
    const int visit = ++visits_[index];
    characterSeq = characterSeq + 1 >= 4 ? 0 : characterSeq + 1;
    ++countCustomer;

    SceneObject& customer = *chosen;
    const int number = number_of(customer);
    counterPositions = number > 0 ? number - 1 : 0;
    SceneObject* f = face(customer);
    const auto* faces = expressions(customer);
    if (f && faces && !faces->empty()) set_sprite_asset(*f, (*faces)[0].path);
    SceneObject* b = bubble(customer);
    SceneObject* patience = bar(customer);
    if (!b || !patience) co_return;
    patience->set_local_scale({0.96, 0.99, 1});

    // Slot 2 from the first list, slot 1 from the second, slot 0 from the third.
    const std::vector<AssetRef>* lists[3] = {&c->OrderPLaceThree, &c->OrderPLaceTwo, &c->OrderPLaceOne};
    for (int i = 0; i < 3; ++i) {
        SceneObject* s = slot(customer, i);
        if (!s) co_return;
        s->set_local_scale({0.9, 0.9, 0.9});
        const auto& choices = *lists[i];
        if (!choices.empty()) set_sprite_asset(*s, choices[random().range(0, static_cast<int>(choices.size()))].path);
    }

    SetOrderLayer(customer, "-");
    Helper& helper = kitchen_helper(*this);
    tweens().kill(customer);  // the last walk-out may still be finishing
    helper.PlaySound("s_customer_come", 2);
    const double place = counterPositions < static_cast<int>(CustomerPlaceHolder.size())
                             ? CustomerPlaceHolder[counterPositions] : 0;
    const double fits = bubble_fits_after(customer, *b, customer.local_position().x, place, 5);
    tweens().move_local(customer, {place, customer.local_position().y, customer.local_position().z}, 5)
        .ease(Ease::Linear);
    tweens().scale(*b, bubble_shown, 0.3).delay(std::max(index >= 4 ? 8.0 : 3.0, fits));
    helper.PlaySound("s_order", std::max(3.0, fits));
    tint(patience, green);
    start_script(BarColorControll(patience->handle(), index, visit));
    tweens().scale_y(*patience, 0, c->barTime).ease(Ease::Linear).delay(3);
    co_await wait(3);

    if (!who.get() || !current(index, visit)) co_return;
    SetOrderLayer(customer, "+");
    start_script(ChangeExpression(who, index, visit));
    co_await wait(c->barTime);

    // Out of patience. A dish tapped in time may still be flying to its slot: it counts.
    for (int f = 0; f < 60 && who.get() && current(index, visit) && dish_on_its_way(*c, customer); ++f)
        co_await next_frame();
    if (!who.get() || !current(index, visit)) co_return;
    SetOrderLayer(customer, "-");
    // A customer served in full, however late, has been paid and sent off by CheckOrderComplete;
    // it may still be walking out past the counter.
    if (!all_served(customer) && !leaving(customer)) {
        // From now on it takes no dish (its bubble is still shrinking).
        walk_out(customer);
        for (int i = 0; i < 3; ++i) {
            SceneObject* s = slot(customer, i);
            if (!s || item_name(*s) != "order_complete" || customer.local_position().x <= off_screen_x) continue;
            // Two served slots earn a small coin; the count runs on across customers.
            if (++orderCompleted == 2) {
                find(customer.name() + "-coin").set_local_scale({0.3, 0.3, 0.3});
                orderCompleted = 0;
                if (number > 0) c->counter_coin(number) += random().range(10, 20);
            }
        }
        tweens().scale(*b, 0, 0.1);
        tweens().scale(*patience, Vec3{0.96, 0.99, 1}, 0.3);
    }
    co_await wait(5);

    if (!who.get() || !current(index, visit)) co_return;
    SetOrderLayer(customer, "+");
}

StepScript CharacterManager::BarColorControll(ObjectHandle go, int customer, int visit) {
    PlaceHolderManager* c = counter();
    if (!c) co_return;
    const int bar_time = c->barTime;
    co_await wait(bar_time / 2);
    if (!current(customer, visit)) co_return;
    tint(go.get(), yellow);
    co_await wait(bar_time / 3);
    if (!current(customer, visit)) co_return;
    tint(go.get(), red);
}

StepScript CharacterManager::ChangeExpression(ObjectHandle go, int index, int visit) {
    PlaceHolderManager* c = counter();
    SceneObject* customer = go.get();
    if (!c || !customer) co_return;
    const auto* faces = expressions(*customer);
    if (!faces) co_return;
    const int step = c->barTime / 6;
    // The first look is already on from the call, so it simply stays for another step. With a
    // barTime of 30 the looks change every 5 seconds, and six of them last exactly as long as the
    // patience.
    for (const AssetRef& look : *faces) {
        co_await wait(step);
        if (!(customer = go.get()) || !current(index, visit)) co_return;
        if (SceneObject* f = face(*customer)) set_sprite_asset(*f, look.path);
    }
}

// Moves the body by 8 and the parts on it, with their children, by 10, down for "-" and up for
// "+"; other strings do nothing. The shifts are relative, so each lowering must be matched by one
// raising. lowered_ remembers the state: a second "-" in a row returns before any sprite is
// touched.
void CharacterManager::SetOrderLayer(SceneObject& go, const std::string& signs) {
    int sign = signs == "+" ? 1 : signs == "-" ? -1 : 0;
    if (!sign) return;
    // Lowered or raised, never twice over: a customer called again before its last visit
    // ended would otherwise drift away from its scene-configured draw order.
    for (std::size_t i = 0; i < Customer.size() && i < lowered_.size(); ++i) {
        if (Customer[i].get() != &go) continue;
        if (lowered_[i] == (sign < 0)) return;
        lowered_[i] = sign < 0;
    }
    auto shift = [sign](SceneObject* o, int by) {
        if (o && o->sprite()) o->sprite()->order += sign * by;
    };
    SceneObject* body = go.child(0);
    if (!body) return;
    shift(body, 8);
    SceneObject* f = body->child(0);
    SceneObject* extra = body->child(1);
    shift(f, 10);
    shift(extra, 10);
    if (f)
        for (auto& ch : f->children()) shift(ch.get(), 10);
    if (extra)
        for (auto& ch : extra->children()) shift(ch.get(), 10);
}

// ---- serving ----------------------------------------------------------------------------------

void CharacterManager::CheckCustomerOrder() {
    // A match from an earlier tap never carries over to this one.
    Target.clear();
    PlaceHolderManager* c = counter();
    for (std::size_t i = 0; i < Customer.size() && i < goList.size(); ++i)
        if (SceneObject* cu = Customer[i].get(); cu && cu->local_position().x > off_screen_x)
            goList[i] = cu->handle();

    // Most patience first, so a later match (less patience left) wins the item.
    std::vector<SceneObject*> order;
    for (auto& h : goList) order.push_back(h.get());
    auto bar_y = [this](SceneObject* cu) {
        SceneObject* b = bar(*cu);
        return b ? b->local_scale().y : 0.0;
    };
    for (std::size_t i = 0; i + 1 < order.size(); ++i)
        for (std::size_t k = i + 1; k < order.size(); ++k)
            if (order[i] && order[k] && bar_y(order[i]) < bar_y(order[k])) std::swap(order[i], order[k]);

    SceneObject* clicked = GetClickedItem::ClickedItem.get();
    SceneObject* item = clicked ? clicked->child(0) : nullptr;
    if (!item) return;
    const std::string wanted = item_name(*item);
    for (SceneObject* cu : order) {
        // Only customers showing their order can take an item (one that left keeps its slots).
        if (!cu || cu->local_position().x <= off_screen_x || leaving(*cu)) continue;
        SceneObject* b = bubble(*cu);
        if (!b || b->local_scale().x <= 0) continue;
        for (int s = 0; s < 3; ++s) {
            SceneObject* sl = slot(*cu, s);
            if (!sl || (c && c->slot_pending(*sl))) continue;
            if (same_item(wanted, item_name(*sl))) {
                Target = sl->name();
                break;
            }
        }
    }
}

bool CharacterManager::dish_on_its_way(PlaceHolderManager& counter, SceneObject& customer) {
    for (int s = 0; s < 3; ++s)
        if (SceneObject* sl = slot(customer, s); sl && counter.slot_pending(*sl)) return true;
    return false;
}

namespace {
std::string leave_id(const SceneObject& customer) { return "leave_" + customer.name(); }
}  // namespace

bool CharacterManager::leaving(const SceneObject& customer) const {
    return tweens().is_tweening(leave_id(customer));
}

void CharacterManager::walk_out(SceneObject& customer) {
    const Vec3 at = customer.local_position();
    tweens().move_local(customer, {gone_x, at.y, at.z}, 5).ease(Ease::Linear).id(leave_id(customer));
}

bool CharacterManager::all_served(SceneObject& customer) {
    for (int s = 0; s < 3; ++s) {
        SceneObject* sl = slot(customer, s);
        if (!sl || item_name(*sl) != "order_complete") return false;
    }
    return true;
}

void CharacterManager::CheckOrderComplete() {
    PlaceHolderManager* c = counter();
    if (!c) return;
    for (std::size_t i = 0; i < Customer.size() && i < 4; ++i) {
        SceneObject* cu = Customer[i].get();
        if (!cu || cu->local_position().x <= off_screen_x || !all_served(*cu)) continue;
        // Already on the way out: a later serve elsewhere must not pay this customer twice.
        if (leaving(*cu)) continue;
        walk_out(*cu);
        if (SceneObject* b = bubble(*cu)) tweens().scale(*b, 0, 0.1).ease(Ease::OutBack);
        if (SceneObject* p = bar(*cu)) {
            tweens().kill(*p);
            p->set_local_scale({0.96, 0.99, 1});
        }
        find(cu->name() + "-coin").set_local_scale({0.3, 0.3, 0.3});
        ++TargetHeart;
        if (FirstServeHand* hand = scene().find_behaviour<FirstServeHand>()) hand->served();
        play_sound(find("s_heart"));
        SceneObject& heart = find("heart");
        tweens().scale(heart, 1.1, 0.1).loops(5, Loop::Yoyo);
        tweens().scale(heart, 1, 0.1).delay(1);
        show_hearts(*this, find("TargetCoin"), TargetHeart, c->CustomerCounter / 2);
        // Added, not set: a coin of this seat's last customer may still be waiting to be tapped.
        if (int n = number_of(*cu)) c->counter_coin(n) += random().range(50, 100);
    }
}

// ---- the end of the level ---------------------------------------------------------------------

StepScript CharacterManager::LoadFinalPanel() {
    cancel_invoke("CallCustomer");
    PlaceHolderManager* c = counter();
    if (!c) co_return;
    co_await wait(c->barTime / 3);
    // Nothing earned lies under the panel: dishes on their way land first, then the coins still
    // on the counter are collected and seen flying home, as often as a late serve brings more.
    CoinManager* coins = scene().find_behaviour<CoinManager>();
    for (int round = 0; round < 8; ++round) {
        for (int f = 0; f < 60 && c->dishes_pending(); ++f) co_await next_frame();
        if (!coins || coins->pay_shown_coins() == 0) break;
        co_await wait(0.6);
    }
    const int money = Christmas_GameManager::Instance().TargetMoney;
    const bool won = money >= 40 * c->CustomerCounter;
    if (won) c->level_won();
    Helper& helper = kitchen_helper(*this);
    if (won) {
        play_sound(find("s_win"));
        helper.PlaySound("s_win2", 2);
    } else {
        play_sound(find("s_btn"));
        play_sound(find("s_lose"));
    }
    play_particles(find("p_final"));
    find(won ? "LevelComplete" : "LevelFailed").set_local_scale({1.1, 1.2, 1});
    find("bg").set_local_scale({0, 0, 0});
    set_text(*this, find(won ? "CoinEarnedComplete" : "CoinEarnedFailed"), "Earn " + std::to_string(money));
}
