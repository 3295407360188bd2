#pragma once
#include <string>

#include "platform/content/registry.h"
#include "platform/scene/behaviour.h"

/// The scene toolkit the kitchens call: one-line sound, particle, tween, draw-order, tint and
/// switch operations, most of them after a delay. A delayed operation is a step script of the
/// Helper, so it is dropped without acting when its scene is left.
class Helper : public tinsel::Behaviour {
public:
    /// The live toolkit of the current scene, or nullptr (an instance of a scene that was left
    /// is dead: its object's handle no longer resolves).
    static Helper* Instance();


    void awake() override;
    void start() override;

    void PlaySound(const std::string& s_name, double s_time);
    void StopSound(const std::string& s_name, double s_time);
    void PlayParticle(const std::string& p_name, double p_time);
    void StopParticle(const std::string& p_name, double p_time);
    void SetParticlePosition(const std::string& ObjectName, const std::string& TargetObjectName);
    void MoveObject(const std::string& name, double posX, double posY, double time, double delay);
    void MoveObjectX(const std::string& name, double posX, double time, double delay);
    void MoveObjectY(const std::string& name, double posY, double time, double delay);
    void SetScale(const std::string& g_name, double scaleX, double scaleY, double time, double setDelay);
    void IndicationOn(const std::string& name);
    void IndicationOff(const std::string& name);
    void SetSortingOrder(const std::string& s_name, int SortingOrder, double s_time);
    void SetAlphaColor(const std::string& name, double time, double alpha);
    void SetMeshRenderer(const std::string& g_name, bool flag);
    void enable_disable_collider(const std::string& name, bool flag, double time);
    void enable_disable_objects(tinsel::SceneObject& go, bool flag, double time);
    void CallBackPolicyLink();
    void CallBackMoreLink();
    void CallBackRateLink();

private:
    /// Runs `act` after `seconds` (from a step script, even for 0).
    void later(double seconds, std::function<void()> act);
    tinsel::StepScript after(double seconds, std::function<void()> act);
    void take_over();
};
