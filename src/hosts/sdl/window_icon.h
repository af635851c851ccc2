#pragma once
// The game's icon for its window, which a task bar and Alt+Tab show: the book of the title
// picture, cut out at build time (data/icons).
#include <cstdint>
#include <span>

namespace bq {

inline constexpr int kWindowIconSize = 48;

// kWindowIconSize rows of kWindowIconSize pixels, each four bytes: red, green, blue, alpha.
std::span<const std::uint8_t> windowIconPixels();

}  // namespace bq
