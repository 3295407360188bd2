#include "kitchen/kitchen_picker.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "kitchen/kitchen_ops.h"

using tinsel::SceneView;

namespace kitchen_picker {

namespace {

constexpr int customers = 4, slots = 3;

std::string numbered(const std::string& pattern, int n) {
    std::string out = pattern;
    if (auto at = out.find('#'); at != std::string::npos) out.replace(at, 1, std::to_string(n));
    return out;
}

// Resting on its holder, not on its way to a customer (a hop lifts it a little).
bool at_home(const SceneView& v, const std::string& name) {
    const tinsel::Vec3 p = v.local(name);
    return std::abs(p.x) < 0.3 && p.y > -0.3 && p.y < 1.3;
}

// What the customers at the counter show they want, in counter order.
std::vector<std::string> shown_orders(const SceneView& v) {
    std::vector<std::string> out;
    for (int n = 1; n <= customers; ++n) {
        const std::string c = std::to_string(n);
        if (v.local("Character" + c).x <= -10 || v.scale("C" + c + "_Order").x < 0.59) continue;
        for (int s = 1; s <= slots; ++s) {
            const std::string want = v.sprite("C" + c + "_Order" + std::to_string(s));
            if (!want.empty() && want != "order_complete") out.push_back(want);
        }
    }
    return out;
}

const Topping* topping(const Kitchen& k, char letter) {
    for (const Topping& t : k.toppings)
        if (t.letter == letter) return &t;
    return nullptr;
}

// The base a dish is built on, when it is that base and toppings, each once.
const std::string* base_of(const Kitchen& k, const std::string& item) {
    for (const std::string& b : k.bases) {
        if (item.rfind(b, 0) != 0) continue;
        const std::string rest = item.substr(b.size());
        bool ok = true;
        for (std::size_t i = 0; i < rest.size() && ok; ++i)
            ok = topping(k, rest[i]) && rest.find(rest[i], i + 1) == std::string::npos;
        if (ok) return &b;
    }
    return nullptr;
}

bool takes(const Kitchen& k, const std::string& item, const Topping& t) {
    const std::string* b = base_of(k, item);
    if (!b) return false;
    const std::string rest = item.substr(b->size());
    return rest.find(t.letter) == std::string::npos && !(t.first && !rest.empty()) && !(t.later && rest.empty());
}

// The next touch that takes `have` ("" an empty plate) towards `want`, and what it makes.
struct Touch {
    std::string button;           ///< a topping, a sauce or a bun
    const Piece* piece = nullptr;  ///< else a piece to take off its fryer
    const Topping* letter = nullptr;
    std::string next;
};

bool reaches(const Kitchen& k, const std::string& have, const std::string& want, int depth = 0);

std::optional<Touch> toward(const Kitchen& k, const std::string& have, const std::string& want, int depth = 0) {
    if (depth > 6) return std::nullopt;
    if (const std::string* b = base_of(k, have); b && base_of(k, want) == b && want.size() > have.size()) {
        const std::string had = have.substr(b->size()), wanted = want.substr(b->size());
        if (!std::all_of(had.begin(), had.end(), [&](char c) { return wanted.find(c) != std::string::npos; }))
            return std::nullopt;
        // The first letter still missing, in the order the order's picture names them.
        for (char c : wanted)
            if (had.find(c) == std::string::npos) {
                const Topping* t = topping(k, c);
                return Touch{t->button, nullptr, t, have + c};
            }
    }
    for (const Step& s : k.steps)
        if (s.from == have && reaches(k, s.to, want, depth + 1)) return Touch{s.button, nullptr, nullptr, s.to};
    for (const Piece& p : k.pieces)
        if (p.onto == have && reaches(k, p.makes, want, depth + 1)) return Touch{"", &p, nullptr, p.makes};
    return std::nullopt;
}

bool reaches(const Kitchen& k, const std::string& have, const std::string& want, int depth) {
    return (!have.empty() && same_item(have, want)) || toward(k, have, want, depth).has_value();
}

// What the counter holds this moment.
struct Counter {
    const Kitchen& k;
    const SceneView& v;
    std::vector<std::string> wants;  ///< orders not yet served or on their way
    std::vector<std::string> dish;   ///< by plate (from 0): "" empty, "?" away or shut
    std::vector<int> claimed;        ///< by want: the plate working towards it, or -1

    Counter(const Kitchen& kitchen, const SceneView& view) : k(kitchen), v(view), wants(shown_orders(view)) {
        auto served = [&](const std::string& item) {
            auto it = std::find_if(wants.begin(), wants.end(), [&](const std::string& w) { return same_item(item, w); });
            if (it != wants.end()) wants.erase(it);
        };
        for (int p = 1; p <= k.plates; ++p) {
            const std::string item = numbered("Plate#_Item", p);
            const bool shut = !v.shown(numbered("Plate#", p)) || !v.shown_matching(numbered("Plate#Lock*", p)).empty();
            if (shut) dish.push_back("?");
            else if (!v.shown(item)) dish.push_back("");
            else if (at_home(v, item)) dish.push_back(v.sprite(item));
            else {
                served(v.sprite(item));
                dish.push_back("?");
            }
        }
        for (const Ready& r : k.ready)
            for (int j = 1; j <= r.count; ++j) {
                const std::string c = numbered(r.content, j);
                if (v.sprite(c) == r.item && !at_home(v, c)) served(r.item);
            }
        // Each dish works towards one order: the one it already is, else the first it can become.
        claimed.assign(wants.size(), -1);
        for (bool exact : {true, false})
            for (int p = 0; p < k.plates; ++p) {
                if (!holds(p) || claim_of(p) >= 0) continue;
                for (std::size_t i = 0; i < wants.size(); ++i)
                    if (claimed[i] < 0 && (exact ? same_item(dish[p], wants[i]) : reaches(k, dish[p], wants[i]))) {
                        claimed[i] = p;
                        break;
                    }
            }
    }

    bool holds(int p) const { return !dish[p].empty() && dish[p] != "?"; }
    int claim_of(int p) const {
        auto it = std::find(claimed.begin(), claimed.end(), p);
        return it == claimed.end() ? -1 : static_cast<int>(it - claimed.begin());
    }
    bool wanted(int p) const {
        return std::any_of(wants.begin(), wants.end(), [&](const std::string& w) { return reaches(k, dish[p], w); });
    }
    bool empty_plate() const { return std::find(dish.begin(), dish.end(), "") != dish.end(); }
    bool full(const Ready& r, int j) const {
        const std::string content = numbered(r.content, j);
        return v.sprite(content) == r.item && v.scale(content).x >= 0.99 && at_home(v, content);
    }
    bool full(const Ready& r) const {
        for (int j = 1; j <= r.count; ++j)
            if (full(r, j)) return true;
        return false;
    }
    const Ready* ready_for(const std::string& want) const {
        for (const Ready& r : k.ready)
            if (r.item == want) return &r;
        return nullptr;
    }

    // The plate a touch lands on: the first that takes it (-1 none, or any empty one for a
    // piece that starts a dish). The game skips items on their way to a customer too.
    int lands_on(const Touch& t) const {
        if (t.piece && t.piece->onto.empty()) return -1;
        for (int p = 0; p < k.plates; ++p)
            if (holds(p) && takes_touch(dish[p], t)) return p;
        return -1;
    }
    bool takes_touch(const std::string& item, const Touch& t) const {
        if (t.letter) return takes(k, item, *t.letter);
        if (t.piece) return item == t.piece->onto;
        return std::any_of(k.steps.begin(), k.steps.end(),
                           [&](const Step& s) { return s.button == t.button && s.from == item; });
    }

    std::string grill(int g) const { return numbered("Grill#", g); }
    bool done(int g, const Piece& piece) const {
        return v.sprite(grill(g)) == piece.done && !v.shown(numbered("Timer#", g));
    }
    bool on_fryer(int g, const Piece& piece) const {
        const std::string look = v.sprite(grill(g));
        return look == piece.raw || look == piece.done;
    }
    std::optional<int> done_grill(const Piece& piece) const {
        for (int g = 1; g <= k.grills; ++g)
            if (done(g, piece)) return g;
        return std::nullopt;
    }
    bool free_grill() const {
        for (int g = 1; g <= k.grills; ++g)
            if (!v.shown(grill(g)) && v.shown_matching(numbered("Grill#Lock*", g)).empty()) return true;
        return false;
    }
};

}  // namespace

std::vector<std::string> pick(const Kitchen& k, const SceneView& v) {
    const Counter c(k, v);
    std::vector<std::string> taps;
    // An open bin takes the dishes nobody wants, then shuts.
    if (v.shown("Bin") && !v.shown("BinBtn")) {
        for (int p = 0; p < k.plates; ++p)
            if (c.holds(p) && !c.wanted(p)) return {numbered("Plate#", p + 1)};
        return {"Bin"};
    }
    if (c.wants.empty()) return taps;

    // Serve what is ready.
    for (std::size_t i = 0; i < c.wants.size(); ++i) {
        const std::string& want = c.wants[i];
        if (const Ready* r = c.ready_for(want))
            for (int j = 1; j <= r->count; ++j)
                if (c.full(*r, j)) taps.push_back(numbered(r->holder, j));
        if (c.claimed[i] >= 0 && same_item(c.dish[c.claimed[i]], want)) taps.push_back(numbered("Plate#", c.claimed[i] + 1));
    }

    // Work each dish towards its order, when the touch lands on that dish.
    bool blocked = false;
    std::vector<int> pieces_wanted(k.pieces.size());
    for (std::size_t i = 0; i < c.wants.size(); ++i) {
        if (c.ready_for(c.wants[i])) continue;
        const int p = c.claimed[i];
        std::string have = p >= 0 ? c.dish[p] : "";
        auto first = toward(k, have, c.wants[i]);
        // The pieces still to come on its way, to keep on the fryers.
        for (auto t = first; t; t = toward(k, t->next, c.wants[i]))
            if (t->piece) ++pieces_wanted[t->piece - k.pieces.data()];
        if (!first) continue;
        if (p < 0 && !c.empty_plate()) {
            blocked = true;
            continue;
        }
        const int lands = c.lands_on(*first);
        if (p >= 0 && lands != p) {
            blocked = blocked || (lands >= 0 && !c.wanted(lands));
            continue;
        }
        if (!first->piece) taps.push_back(first->button);
        else if (auto g = c.done_grill(*first->piece)) taps.push_back(c.grill(*g));
    }

    // Keep a piece on the fryers for each one the orders still need; make room if they are full.
    for (std::size_t n = 0; n < k.pieces.size(); ++n) {
        int on = 0;
        for (int g = 1; g <= k.grills; ++g) on += c.on_fryer(g, k.pieces[n]);
        if (on >= pieces_wanted[n]) continue;
        if (c.free_grill()) {
            taps.push_back(k.pieces[n].button);
            continue;
        }
        for (std::size_t m = 0; m < k.pieces.size(); ++m) {
            if (m == n || !k.pieces[m].onto.empty() || pieces_wanted[m] > 0 || !c.empty_plate()) continue;
            if (auto g = c.done_grill(k.pieces[m])) taps.push_back(c.grill(*g));
        }
    }

    // More of what is served ready-made, while nothing is on its way.
    for (const std::string& want : c.wants)
        if (const Ready* r = c.ready_for(want); r && !r->start.empty() && !v.shown(r->clock) && !c.full(*r))
            taps.push_back(r->start);

    // A dish nobody wants that stands in the way goes into the bin.
    if (blocked)
        for (int p = 0; p < k.plates; ++p)
            if (c.holds(p) && !c.wanted(p)) {
                taps.push_back("Bin");
                break;
            }
    return taps;
}

// ---- each kitchen's stations ------------------------------------------------------------------

// Donuts: fried, then one icing, then sprinkles and coconut; juice from the juicer.
Kitchen donut() {
    Kitchen k;
    k.bases = {"bm"};
    // One icing first, then sprinkles and coconut.
    k.toppings = {{'k', "ChocolateButton", true}, {'p', "PinkButton", true},
                  {'t', "SprinkleButton", false, true}, {'c', "CoconutButton", false, true}};
    k.pieces = {{"DonutButton", "Raw", "Fried", "", "bm"}};
    k.ready = {{"fill-glass", "Drink#", "Juice#", 3}};
    k.grills = 4;
    return k;
}

// The burger kitchen with its hot-dog station: buns on the plates, patties, sausages and chicken
// from the grills, toppings and sauces, chips from the fryer and cola.
Kitchen burger() {
    Kitchen k;
    k.bases = {"bb"};
    k.toppings = {{'t', "TomatoButton"}, {'p', "SpinachButton"}, {'o', "OnionButton"}, {'c', "CheeseButton"}};
    k.pieces = {{"ChickenButton", "Chicken-Raw", "Fill-Chicken-Piece", "", "Fill-Chicken-Piece"},
                {"PattyButton", "meat-raw", "meat-cooked", "burger_icon", "bb"},
                {"SausageButton", "susage-raw", "susage-cooked", "ht", "ht-meat"}};
    k.steps = {{"", "BunButton", "burger_icon"},
               {"", "HotdogBunButton", "ht"},
               {"ht-meat", "MustardButton", "ht-yellow"},
               {"ht-meat", "KetchupButton", "ht-red"}};
    k.ready = {{"fill-glass", "Drink#", "Glass#", 3}, {"chips", "Tray#", "Chips#", 3, "ChipsFryer", "fries_canvas"}};
    return k;
}

// The fish and the pizza kitchens share their stations: fish (or pizza) and steaks from the
// grills, chilli, spinach and onion, soup and drinks.
namespace {
Kitchen grill_kitchen(Piece main, std::string base) {
    Kitchen k;
    k.bases = {std::move(base), "st"};
    k.toppings = {{'c', "ChilliButton"}, {'g', "SpinachButton"}, {'o', "OnionButton"}};
    k.pieces = {std::move(main), {"SteakButton", "RawSteak", "st", "", "st"}};
    k.ready = {{"fill-glass", "Drink#", "Glass#", 3}, {"soup", "Soup#", "Soup#_Bowl", 3, "SoupButton", "fries_canvas"}};
    return k;
}
}  // namespace

Kitchen fish() { return grill_kitchen({"FishButton", "RawFish", "fh", "", "fh"}, "fh"); }

// A pizza bakes in its oven from raw to baked, and goes to its plate as a plain pizza.
Kitchen pizza() {
    return grill_kitchen({"FishButton", "PizzaTray", "PizzaBaked", "", "pz"}, "pz");
}

}  // namespace kitchen_picker
