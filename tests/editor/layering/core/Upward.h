// A lower folder's header that includes a higher one's: the layering check must report it.
#pragma once

#include "window/Fine.h"
