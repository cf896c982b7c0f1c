// A registry store in one text file (see RegTextFormat.h). Saving replaces the file
// atomically: the new text goes to a temporary file in the same folder, which is then
// renamed over the old one, so a reader sees either the old or the new file, whole.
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
