// The shared-memory objects that a run leaves behind when its host ends before it could remove
// them (killed or crashed while it prepared the run, before the editor took the objects over).
// Every object's name carries the pid of the host that created it (ShmRunQualifier::newRun); once
// no process of that pid runs, nobody opens or removes the objects any more, and each run's start
// removes them: the plug-in module's Start before it creates its own, and the editor's.
#pragma once

namespace ov {

// Where the system keeps the named shared-memory objects (shm_open), one file per object.
inline constexpr const char* kSharedMemoryFolder = "/dev/shm";

// Removes from folder every regular file of this user that is named exactly as one of a run's six
// objects ("<segment name>[Info].<uid>-<pid>-<counter>" with this user's id) and whose pid no
// process has. Symbolic links (never followed), folders, other users' files, other names and the
// objects of a pid that runs (a host at work, or a later process that got the same pid) stay.
// One trace line per object removed; the number removed.
int removeStaleSegments(const char* folder = kSharedMemoryFolder);

}  // namespace ov
