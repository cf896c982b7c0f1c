// The Start selector: the whole run of the editor.
// DoStart follows the host's names.
#pragma once

namespace ov::plugin {

// Copies the host's image, profile and parameters into the run's segments, starts
// the editor, waits for it, and copies the result back into the host or says why not.
void DoStart();

}  // namespace ov::plugin
