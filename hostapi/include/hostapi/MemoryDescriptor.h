// Scripting descriptors kept in host handles: the descriptor procedures of our test host.
//
// A descriptor is an ordered list of items. Reading hands the items out in order;
// a value is read only with the call of its own type. Writing collects the items in
// the order they are put and closes into a new handle.
#pragma once

#include <cstdint>
#include <vector>

#include "hostapi/HostApi.h"

namespace ovhost {

// Returned by a read of an item marked failRead.
constexpr OSErr kDescriptorReadFailure = -1702;

struct DescriptorItem {
    DescriptorKeyID key = 0;
    DescriptorTypeID type = typeInteger;
    std::int32_t integer = 0;
    double real = 0.0;
    bool failRead = false;

    static DescriptorItem ofInteger(DescriptorKeyID key, std::int32_t v) { return {key, typeInteger, v, 0.0, false}; }
    static DescriptorItem ofFloat(DescriptorKeyID key, double v) { return {key, typeFloat, 0, v, false}; }
};

// A new descriptor handle (through memoryHandleProcs) holding items.
Handle makeDescriptor(const std::vector<DescriptorItem>& items);

// The items of a descriptor handle.
std::vector<DescriptorItem> descriptorItems(Handle descriptor);

ReadDescriptorProcs* memoryReadDescriptorProcs();
WriteDescriptorProcs* memoryWriteDescriptorProcs();

// The expected-key list of the last openReadDescriptorProc call (without its 0).
std::vector<DescriptorKeyID> lastExpectedKeys();

}  // namespace ovhost
