// CRegEntry under the header name that code written before CRegEntry.h includes.
#pragma once

#include "ovbridge/CRegEntry.h"
