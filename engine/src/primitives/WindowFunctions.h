#pragma once

#include <cstdint>
#include <vector>

namespace ov {

// Window functions of length n (no elements for n <= 0; one element of 1 for n = 1).

// Bartlett (triangular): w[k] = 1 - |2k / (n - 1) - 1|, 0 at both ends and 1 in the middle.
std::vector<float> bartlettWindow(int32_t n);

// Blackman with parameter alpha: w[k] = (alpha + 1) / 2 - 0.5 cos(2 pi k / (n - 1))
// - (alpha / 2) cos(4 pi k / (n - 1)), computed in double precision and stored as float.
std::vector<float> blackmanWindow(int32_t n, float alpha);

}  // namespace ov
