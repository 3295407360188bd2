/*
 * Writes a game out as plain text: three header lines, then a depth-first walk of the scene in
 * which an object's line comes before its children's. Fixed decimals and a fixed field order keep
 * equal states textually equal.
 */
#include "platform/driver/dump.h"

#include <cstdio>
#include <string>

#include "platform/overlay/gate.h"
#include "platform/scene/game.h"

namespace tinsel {

namespace {
std::string num(double v) {
    // Longer numbers are cut to 47 characters, since snprintf stops at the buffer's size.
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.6f", v == 0 ? 0.0 : v);  // no "-0.000000"
    return buf;
}
std::string vec(Vec3 v) { return num(v.x) + " " + num(v.y) + " " + num(v.z); }

void dump_object(const SceneObject& o, const std::string& parent, std::string& out) {
    // Drops the whole subtree, as the children are reached only from here.
    if (o.destroyed()) return;
    // Siblings sharing a name get the same path, so only their order tells them apart.
    const std::string path = parent.empty() ? o.name() : parent + "/" + o.name();
    // The object's own flag: a child under an inactive parent can still print active=1.
    out += "object " + path + " active=" + (o.active_self() ? "1" : "0") + " local=" + vec(o.local_position()) +
           " rotation=" + vec(o.local_rotation()) + " scale=" + vec(o.local_scale());
    if (const Sprite* s = o.sprite()) out += " sprite=" + s->asset + " alpha=" + num(s->tint.a) + " order=" + std::to_string(s->order);
    if (const Image* i = o.image()) out += " image=" + i->asset + " fill=" + num(i->fill);
    if (const Label* l = o.label()) out += " text=" + l->text;
    if (const Button* b = o.button()) out += std::string(" button=") + (b->enabled ? "on" : "off");
    // Position is left out when quiet, so a stopped sound's leftover position cannot make two
    // dumps differ.
    if (const Sound* s = o.sound()) out += std::string(" sound=") + (s->playing ? "playing " + num(s->position) : "quiet");
    out += "\n";
    for (const auto& c : o.children()) dump_object(*c, path, out);
}
}  // namespace

std::string state_dump(Game& game) {
    std::string out;
    out += "scene " + std::to_string(game.scenes().current_index()) + " " + game.scenes().current_name() + "\n";
    out += "time " + num(game.time()) + " frame " + std::to_string(game.frame()) + "\n";
    out += std::string("gate ") + (game.gate().is_open() ? "open " + game.gate().page() : "closed") + "\n";
    for (const auto& root : game.scene().roots()) dump_object(*root, "", out);
    return out;
}

}  // namespace tinsel
