// The module's message box: title "Cannot Proceed", through the host's message-box
// procedure, or on standard error when the host has none.
// ShowErrorMessage follows the host's names.
#pragma once

namespace ov::plugin {

inline constexpr const char* kErrorBoxTitle = "Cannot Proceed";
inline constexpr const char* kGeneralErrorText = "Error: please report this error to Orvel Works.";

// Sets the result to userCanceledErr and shows text when it is not null.
void ShowErrorMessage(const char* text);

}  // namespace ov::plugin
