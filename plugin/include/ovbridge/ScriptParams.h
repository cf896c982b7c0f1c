// The filter parameters and the host's scripting descriptor.
// InitParameters, ReadScriptParameters and WriteScriptParameters follow the host's names.
#pragma once

#include <cstdint>

#include "hostapi/HostApi.h"
#include "ovbridge/PiParam.h"

// Writes the defaults into params.
void InitParameters(piParam& params);

// Reads the host's descriptor of a replayed action into params: keys it holds replace
// the values, the others stay. Reading stops at the first failed read or unknown key.
// showUI becomes 1 when the host replays with dialogs, 0 otherwise; it is left as it
// was when the host passes no descriptor. The descriptor handle is disposed of and
// set to null once read. Returns the host's result of closing the descriptor.
std::int16_t ReadScriptParameters(PIDescriptorParameters* descParams, const HandleProcs* handleProcs, piParam& params,
                                  bool& showUI);

// Writes params into a new descriptor for the host's action, replacing the old one.
// 0, also when the host has no descriptor procedures; errMissingParameter when a
// descriptor cannot be opened for writing (nothing changes on the host's side then).
std::int16_t WriteScriptParameters(PIDescriptorParameters* descParams, const HandleProcs* handleProcs,
                                   const piParam& params);
