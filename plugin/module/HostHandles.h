// The module's two host handles: the parameters handle (the 144-byte piParam, kept
// by the host between runs) and the data handle (one 32-bit integer in the slot the
// host gives). Failures are reported through the result only.
// The upper-case handle operations follow the host's names.
#pragma once

#include "hostapi/HostApi.h"

namespace ov::plugin {

// The host's new-handle call for 144 bytes into the filter record's parameters;
// memFullErr when it gives none.
void CreateParametersHandle();
// The new-handle call for 4 bytes into the data slot; memFullErr when it gives none.
void CreateDataHandle();

Handle dataHandle();

// Locks both handles, the parameters handle first, and points gCall.params and
// gCall.data at their blocks. filterBadParameters when either is missing, memFullErr
// when a lock fails; the error is also the result, and the blocks stay unset. A
// parameters handle of another size than the block's is replaced by one holding
// the defaults.
OSErr LockHandles();
// Unlocks the data handle, then the parameters handle, each when present.
void UnlockHandles();

// The data record's integer = 0.
void InitData();

}  // namespace ov::plugin
