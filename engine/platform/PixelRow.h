#pragma once
// One row of the engine's 24-bit pixels (blue, green, red) as the 32-bit pixels of an X
// window surface (blue, green, red, then the fourth byte `fill`).

#include <cstdint>

namespace platform {

void bgrToBgrx(uint32_t* to, const uint8_t* from, int pixels, uint32_t fill);

}  // namespace platform
