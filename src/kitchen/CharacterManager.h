#pragma once
#include <string>
#include <vector>

#include "platform/content/registry.h"
#include "platform/scene/behaviour.h"

class PlaceHolderManager;

/// The customer cycle of a kitchen: calls the four customers to the counter in turn, shows
/// their orders and patience, decides which customer a served item belongs to, sends served
/// and tired customers away with their reward coins, and ends the level with its panel.
class CharacterManager : public tinsel::Behaviour {
public:
    std::vector<tinsel::ObjectRef> Customer;  ///< "Character1" to "Character4", in calling order
    std::vector<tinsel::AssetRef> CharOneExp, CharTwoExp, CharThreeExp, CharFourExp;  ///< happy .. cross
    std::vector<double> CustomerPlaceHolder{1.6, -3.2, 6.12, -6.92};  ///< counter places, local x
    std::vector<tinsel::ObjectHandle> goList;  ///< customers seen at the counter, by index

    int countCustomer = 0;
    int characterSeq = 0;
    int counterPositions = 0;
    int orderCompleted = 0;
    std::string Target;  ///< the order slot the last matched item belongs to
    int TargetHeart = 0;

    void start() override;

    void CallCustomer();
    void CheckCustomerOrder();
    void CheckOrderComplete();
    void SetOrderLayer(tinsel::SceneObject& go, const std::string& signs);

private:
    tinsel::StepScript MoveCutomer();
    tinsel::StepScript BarColorControll(tinsel::ObjectHandle go, int customer, int visit);
    tinsel::StepScript ChangeExpression(tinsel::ObjectHandle go, int customer, int visit);
    tinsel::StepScript LoadFinalPanel();

    PlaceHolderManager* counter();
    /// Customer parts by the layout contract; nullptr when the scene breaks it (reported once).
    tinsel::SceneObject* part(tinsel::SceneObject& customer, std::initializer_list<int> path);
    tinsel::SceneObject* bubble(tinsel::SceneObject& c) { return part(c, {1}); }
    tinsel::SceneObject* bar(tinsel::SceneObject& c) { return part(c, {1, 0}); }
    tinsel::SceneObject* slot(tinsel::SceneObject& c, int i) { return part(c, {1, 1, i}); }
    tinsel::SceneObject* face(tinsel::SceneObject& c) { return part(c, {0, 0}); }
    /// 1 to 4 for "Character1" to "Character4", else 0.
    static int number_of(const tinsel::SceneObject& customer);
    const std::vector<tinsel::AssetRef>* expressions(const tinsel::SceneObject& customer) const;
    bool all_served(tinsel::SceneObject& customer);
    /// A served item is flying to one of its slots.
    bool dish_on_its_way(PlaceHolderManager& counter, tinsel::SceneObject& customer);
    /// On its way out (served in full or out of patience): it takes no more dishes.
    bool leaving(const tinsel::SceneObject& customer) const;
    void walk_out(tinsel::SceneObject& customer);

    /// The script of an earlier visit of a customer that has been called again is stale: it
    /// must not send the customer away or change its face in the middle of the new visit.
    bool current(int customer, int visit) const { return visits_[customer] == visit; }

    bool ended_ = false;
    std::vector<int> visits_;            ///< visits so far, by customer index
    std::vector<bool> lowered_;          ///< draw order lowered, by customer index
};
