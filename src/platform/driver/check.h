#pragma once
#include <filesystem>
#include <iosfwd>

namespace tinsel {

/// Loads every scene file of the content folder and every asset, sound and material it names;
/// prints each broken reference (scene, object, field) to `out`. Returns the number of problems.
int run_check(const std::filesystem::path& content_dir, std::ostream& out);

}  // namespace tinsel
