// A registry store in one text file (see RegTextFormat.h). Saving replaces the file
// atomically (see TextFile.h), so a reader sees either the old or the new file, whole.
#pragma once

#include <string>

#include "ovbridge/RegStore.h"

namespace ov {

class RegFileStore : public RegStore {
public:
    explicit RegFileStore(std::string path) : path_(std::move(path)) {}
    RegLoad load(RegDocument& document) const override;
    bool save(const RegDocument& document) override;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace ov
