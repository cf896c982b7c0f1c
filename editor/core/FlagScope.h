// A flag that is set for the lifetime of a scope: set on construction, cleared on destruction,
// also when the scope is left by an exception.
#pragma once

namespace ov {

class FlagScope {
public:
    explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
};

}  // namespace ov
