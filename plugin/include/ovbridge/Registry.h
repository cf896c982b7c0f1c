// CRegistry under the header name that code written before CRegistry.h includes.
#pragma once

#include "ovbridge/CRegistry.h"
