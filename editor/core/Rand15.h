// The classic 15-bit linear congruential generator: x = x * 214013 + 2531011, each draw the bits
// 16 to 30 of x (0 to 32767). The same seed gives the same sequence on every platform.
#pragma once

#include <cstdint>

namespace ov {

class Rand15 {
public:
    static constexpr int kMax = 0x7FFF;

    explicit Rand15(std::uint32_t seed) : state_(seed) {}

    int next()
    {
        state_ = state_ * 214013u + 2531011u;
        return int((state_ >> 16) & 0x7FFFu);
    }

private:
    std::uint32_t state_;
};

}  // namespace ov
