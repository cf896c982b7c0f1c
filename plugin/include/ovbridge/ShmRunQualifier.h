// The qualifier that keeps one run's shared-memory objects apart from every other
// run's and user's. The plug-in module makes a new one per run and hands it to the
// editor in the environment variable OV_SHM_NS; every object name is the fixed name,
// a dot and the qualifier. Without the variable, the qualifier is the user's id.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

namespace ov {

inline constexpr const char* kShmRunVariable = "OV_SHM_NS";

class ShmRunQualifier {
public:
    // Characters outside [A-Za-z0-9_.-] become '_'; the text is cut to 64 characters;
    // an empty text stands for the user's id.
    explicit ShmRunQualifier(std::string_view text);

    // From OV_SHM_NS, else the user's id.
    static ShmRunQualifier fromEnvironment();
#ifndef OV_BRIDGE_EDITOR
    // "<uid>-<pid>-<counter>": unique among the runs of all live processes.
    static ShmRunQualifier newRun();
#endif

    // The host process of a run of this user as newRun names it ("<uid>-<pid>-<counter>" with
    // the user's id, each number in plain decimal): its pid; nothing for every other text.
    static std::optional<pid_t> hostPid(std::string_view text);
    std::optional<pid_t> hostPid() const { return hostPid(text_); }

    const std::string& text() const { return text_; }
    // "OV_SHM_NS=<qualifier>", for the editor's environment.
    std::string environmentEntry() const;
    // "<name>.<qualifier>"
    std::string objectName(std::string_view name) const;

private:
    std::string text_;
};

}  // namespace ov
