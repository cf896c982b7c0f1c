// Runs a step of a test as a user who is not root, where the test itself runs as root: write
// protection and folder permissions do not hold for root.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ovtest {

// The user the step runs as when the test runs as root ("nobody").
constexpr unsigned kOtherUser = 65534;

// What the step reports back: a result code, an errno value and a short text.
struct StepOutcome {
    int result = -1;
    int systemError = 0;
    std::string text;
};

// A user who is not root, by numbers: none of them needs an entry in /etc/passwd or /etc/group.
struct UserIds {
    unsigned uid = kOtherUser;
    unsigned gid = kOtherUser;
    std::vector<unsigned> groups;  // supplementary groups
};

// Runs step in a forked child: as kOtherUser when the test runs as root, else as the test's own
// user. Nothing when the child could not give up root (the reason in skipReason).
std::optional<StepOutcome> runAsOtherUser(const std::function<StepOutcome()>& step, std::string& skipReason);

// The same as the given user; when the test does not run as root, nothing (the reason in
// skipReason), since only root can become another user.
std::optional<StepOutcome> runAsUser(const UserIds& user, const std::function<StepOutcome()>& step,
                                     std::string& skipReason);

// Makes path and everything under it readable, writable and searchable for every user, and the
// folders above it searchable, so that the other user can work there.
void openToOtherUser(const std::string& path);

}  // namespace ovtest
