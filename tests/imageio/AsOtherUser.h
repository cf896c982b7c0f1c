// Runs a step of a test as a user who is not root, where the test itself runs as root: write
// protection and folder permissions do not hold for root.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace ovtest {

// The user the step runs as when the test runs as root ("nobody").
constexpr unsigned kOtherUser = 65534;

// What the step reports back: a result code, an errno value and a short text.
struct StepOutcome {
    int result = -1;
    int systemError = 0;
    std::string text;
};

// Runs step in a forked child: as kOtherUser when the test runs as root, else as the test's own
// user. Nothing when the child could not give up root (the reason in skipReason).
std::optional<StepOutcome> runAsOtherUser(const std::function<StepOutcome()>& step, std::string& skipReason);

// Makes path and everything under it readable, writable and searchable for every user, and the
// folders above it searchable, so that the other user can work there.
void openToOtherUser(const std::string& path);

}  // namespace ovtest
