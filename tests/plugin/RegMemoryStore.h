// A registry store in memory, for tests: its document can be changed from outside.
#pragma once

#include "ovbridge/RegStore.h"

namespace ovtest {

class RegMemoryStore : public ov::RegStore {
public:
    RegMemoryStore() = default;
    explicit RegMemoryStore(ov::RegDocument document) : document_(std::move(document)), exists_(true) {}

    ov::RegLoad load(ov::RegDocument& document) const override
    {
        document = exists_ ? document_ : ov::RegDocument{};
        return exists_ ? ov::RegLoad::Loaded : ov::RegLoad::Missing;
    }
    bool save(const ov::RegDocument& document) override
    {
        document_ = document;
        exists_ = true;
        return true;
    }

    ov::RegDocument& document() { return document_; }

private:
    ov::RegDocument document_;
    bool exists_ = false;
};

}  // namespace ovtest
