/*
 * Instantiates the IMG forms that Img.h declares extern.
 */
#include "image/Img.h"

namespace ov {

template struct IMG<float, 1>;
template struct IMG<uint8_t, 1>;
template struct IMG<uint16_t, 1>;
template struct IMG<int16_t, 1>;
template struct IMG<float, 3>;

}  // namespace ov
