// The user's Documents folder, as the desktop's user directories name it.
#pragma once

#include <optional>
#include <string>

namespace ov {

// XDG_DOCUMENTS_DIR of ${XDG_CONFIG_HOME:-$HOME/.config}/user-dirs.dirs, else $HOME/Documents
// ($HOME from the password database when unset). Empty when the folder does not exist:
// it is never created.
std::optional<std::string> documentsFolder();

// The home folder: $HOME, else the password database's entry of the current user.
std::string homeFolder();

}  // namespace ov
