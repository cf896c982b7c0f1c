// Failure codes of the shared-memory segments, thrown as plain int or returned.
// The COVIPC_* codes follow the host's names.
#pragma once

constexpr int COVIPC_MEMALLOC_FAILURE = -1000;    // the segment's space cannot be had
constexpr int COVIPC_SHM_NOT_OPEN = -1001;        // lock or release without a mapped header
constexpr int COVIPC_SHM_UNLOCK_FAILURE = -1002;  // release refused: the caller holds no lock
constexpr int COVIPC_SHM_OPEN_NOT_READY = -1004;  // the segment does not exist or is too small
constexpr int COVIPC_NEWALLOC_FAILURE = -1006;    // the segment's objects cannot be created
