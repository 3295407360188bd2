#pragma once
#include <cstddef>
#include <optional>
#include <string_view>

namespace tinsel {

/// Robert Penner's easing curves, by their usual names.
enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
};

/// The ease a tween gets when none is given.
constexpr Ease default_ease = Ease::OutQuad;

/// Eased progress for t in [0, 1]; 0 maps to 0 and 1 to 1 (Back and Elastic overshoot between).
double apply_ease(Ease ease, double t);
/// The same for `n` values in place, all with one ease: the same bits as one call each.
void apply_ease(Ease ease, double* t, std::size_t n);
/// "OutBack" -> Ease::OutBack; nullopt for an unknown name.
std::optional<Ease> ease_from_name(std::string_view name);
std::string_view ease_name(Ease ease);

}  // namespace tinsel
