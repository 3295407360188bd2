#pragma once
#include <optional>
#include <string>

#include "platform/game/game.h"

/// The run-wide game state: created empty on first use, lives for the run, never stored.
/// Text fields start absent (empty); the integer at 0.
class Christmas_GameManager : public tinsel::RunObject {
public:
    /// The one game state of the current run.
    static Christmas_GameManager& Instance();

    std::string scene_name;     ///< destination key for the next loading screen
    std::string making_name;    ///< the cosmetic being made
    std::string nail_shape;
    std::string blushon_name, lens_name, lips_name, eyebrow_name, eyelash_name, eyeshade_name,
        sticker_name, earing_name, necklace_name;
    std::string name;           ///< kitchen level number as text
    std::string SceneName;      ///< kitchen scene to open after the kitchen loading screen
    /// The level-key prefix of the board `name` was chosen on ("Fish_"; "" for the burger level
    /// screen's bare numbers), until the kitchen takes it as the level starts; absent when the
    /// kitchen is entered without a board. Shown to the driver as "none" when absent.
    std::optional<std::string> level_board;
    std::int32_t TargetMoney = 0;

    std::optional<std::string> query(const std::string& field) const override;
    /// The text field of that name, or nullptr (used by the driver and the look fields).
    std::string* text_field(const std::string& field);
};
