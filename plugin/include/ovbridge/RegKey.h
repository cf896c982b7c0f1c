// An open key of a registry store. Closing a key is destroying it.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ovbridge/RegDocument.h"
#include "ovbridge/RegStore.h"
#include "ovbridge/RegTypes.h"

namespace ov {

class RegKey {
public:
    // Opens root\subKey; with create, a missing key is added to the store. Null when the
    // key does not exist (and cannot be created) or the store cannot be read.
    static std::unique_ptr<RegKey> open(std::shared_ptr<RegStore> store, RegRootKey root, std::string_view subKey,
                                        bool create, bool writable);

    // Re-reads the key from the store; the count of its values, empty when it is gone.
    std::optional<std::size_t> valueCount();

    // The value at index of the last read, when its name is shorter than nameCapacity
    // characters and its data holds at most dataCapacity bytes.
    bool enumValue(std::size_t index, std::size_t nameCapacity, std::size_t dataCapacity, RegValue& value) const;

    // Writes one value into the store; false when the key was opened for reading only,
    // is gone, or the store cannot be written.
    bool setValue(const RegValue& value);

    const std::string& path() const { return path_; }

private:
    RegKey(std::shared_ptr<RegStore> store, std::string path, bool writable)
        : store_(std::move(store)), path_(std::move(path)), writable_(writable)
    {}

    std::shared_ptr<RegStore> store_;
    std::string path_;
    bool writable_;
    RegKeyData snapshot_;
};

// "HKEY_LOCAL_MACHINE\SOFTWARE\..." for a root and a sub-key path.
std::string regKeyPath(RegRootKey root, std::string_view subKey);

}  // namespace ov
