#pragma once
#include <vector>

#include "kitchen/KitchenStation.h"
#include "kitchen/PlaceHolderManager.h"

/// What sets a kitchen on the fish kitchen's stations apart: the pizza kitchen bakes on them
/// with pictures of its own and leaves its padlocks to the fish kitchen or to buying.
struct FishKitchenRules {
    bool opens_stations;  ///< the start writes every "-fish" lock key
    bool shows_pieces;    ///< the fish button and its cook use `Fish`; else the scene's grill picture
    GlassPour pour;       ///< how the kitchen's own drink machine pours
};

/// The fish kitchen's stations: fish and steaks on up to six grills, chilli, spinach and onion
/// on the plates, soup in up to three bowls, and a three-tap drink machine that refills itself.
class FishManager : public KitchenStation {
public:
    FishManager();

    std::vector<tinsel::AssetRef> Fish;   ///< 0 raw, 1 fried ("fh")
    std::vector<tinsel::AssetRef> steak;  ///< 0 raw, 1 grilled ("st")
    std::vector<tinsel::ObjectRef> soup;  ///< the soup bowls; child 0 is the soup

    void start() override;

    void FishBtn();
    void SteakBtn();
    void ChilliBtn();
    void SpinigBtn();
    void OnionBtn();
    void SoupBtn();
    void home();
    /// Refills glass `go` at this kitchen's machine (the bin and the padlocks call it).
    void RestingMachine(tinsel::SceneObject& go);

protected:
    explicit FishManager(const FishKitchenRules& rules) : rules_(&rules) {}
    /// A piece has just gone onto grill `go`.
    virtual void piece_on(tinsel::ObjectHandle) {}

    const FishKitchenRules* rules_;

private:
    /// The fryer rule with raw picture `looks[0]`; the cook ends on `looks[1]` (grilled: popped up anew).
    void put_piece(const std::vector<tinsel::AssetRef>& looks, const char* field, bool grilled);
};

/// Names the scene file may bind, shared with the kitchens built on these stations.
template <class K>
void describe_fish_kitchen(tinsel::BehaviourTable<K>& t) {
    t.loads_named({"MainMenu"});
    t.template field<std::vector<tinsel::AssetRef>>("Fish", &K::Fish);
    t.template field<std::vector<tinsel::AssetRef>>("steak", &K::steak);
    t.template field<std::vector<tinsel::ObjectRef>>("soup", &K::soup);
    using Handler = void (K::*)();
    t.handler("FishBtn", Handler{&K::FishBtn});
    t.handler("SteakBtn", Handler{&K::SteakBtn});
    t.handler("ChilliBtn", Handler{&K::ChilliBtn});
    t.handler("SpinigBtn", Handler{&K::SpinigBtn});
    t.handler("OnionBtn", Handler{&K::OnionBtn});
    t.handler("SoupBtn", Handler{&K::SoupBtn});
    t.handler("home", Handler{&K::home});
    t.needs({"TextCoin", "fries_canvas", "smoke2", "s_fry", "s_fries", "s_ready", "s_machine", "s_pour"});
}
