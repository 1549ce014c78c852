// The object-name masks of the multiple-file export's group mode.
//
// Name and mask are lower-cased and compared from their last characters
// backward.  A plain character matches itself, '?' any one character; '*'
// matches the shortest run reaching back to the nearest occurrence of the
// plain character written before it (which is matched too), or everything
// left when it starts the mask.  "%file%" (or "%file.N%", N 0 or absent
// meaning 64) matches like '*' and its run is the captured group name, cut
// to N characters.  Characters in front of what the mask covers are not
// examined.
//
// The matcher works on 64-byte copies: names are cut to 63 characters,
// masks to kMaskLimit.  A mask gives no group name (no match) when it is
// empty, holds no capture token or more than one, captures nothing, or has
// a '*' or token after something other than a plain character.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace batchout {

inline constexpr size_t kMaskLimit = 30;
inline constexpr size_t kNameLimit = 63;

// The captured group name, or nothing when the name does not match.
std::optional<std::string> MatchNameMask(std::string_view name, std::string_view mask);

}  // namespace batchout
