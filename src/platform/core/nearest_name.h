#pragma once
// The known name closest to a name that was not found, for "did you mean"
// hints: fewest single-character insertions, deletions and substitutions
// (case counts), the earlier candidate on a tie.

#include <string>
#include <string_view>
#include <vector>

namespace tw {

// The closest candidate, or "" when there are none.
std::string nearestName(std::string_view name, const std::vector<std::string>& candidates);
// The number of single-character edits that turn a into b.
std::size_t editDistance(std::string_view a, std::string_view b);

}  // namespace tw
