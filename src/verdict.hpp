// The verdict rule: which of four lines a weight earns.
// Pure: no state, no device, usable apart from the console.
#pragma once

#include <optional>
#include <string_view>

namespace timbang {

enum class verdict { light, passable, great, heavy };

// The verdict for a weight: light below 40, passable from 40, great from 70,
// heavy from 100. A weight that is not a number gets none.
std::optional<verdict> judge_weight(float berat) noexcept;

// The line that announces a verdict, line ends included.
std::string_view verdict_text(verdict v) noexcept;

}  // namespace timbang
