// A registry store in memory, for tests: it can be written and changed from outside.
#pragma once

#include "ovbridge/RegStore.h"

namespace ov {

class RegMemoryStore : public RegStore {
public:
    RegMemoryStore() = default;
    explicit RegMemoryStore(RegDocument document) : document_(std::move(document)), exists_(true) {}

    RegLoad load(RegDocument& document) const override;
    bool save(const RegDocument& document) override;

    RegDocument& document() { return document_; }
    // While read-only, save() fails.
    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }
    int saveCount() const { return saveCount_; }

private:
    RegDocument document_;
    bool exists_ = false;
    bool readOnly_ = false;
    int saveCount_ = 0;
};

}  // namespace ov
