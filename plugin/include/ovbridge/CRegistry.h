// One open registry key with a cache of its values.
//
// Every user constructs it with flags 0, opens one key for reading, reads one value as
// text and destroys it. Through this class the registry is only read; the installation
// writes its keys through RegKey.
// CRegistry and its upper-case operations follow the host's names for the registry class.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ovbridge/CRegEntry.h"
#include "ovbridge/RegKey.h"
#include "ovbridge/RegStore.h"
#include "ovbridge/RegTypes.h"

class CRegistry {
public:
    // Over the system's registry store. The flags are the class's behaviour bits as its
    // callers pass them; 0, what every caller passes, is the only behaviour there is.
    explicit CRegistry(int flags = 0);
    CRegistry(int flags, std::shared_ptr<ov::RegStore> store);
    virtual ~CRegistry();
    CRegistry(const CRegistry&) = delete;
    CRegistry& operator=(const CRegistry&) = delete;

    // Opens root\subKey for reading, with the access rights as the registry's call takes
    // them. A fresh open (reopen false) keeps the cache only for the same key, then fills
    // it and returns Refresh's result; a reopen leaves the cache and returns true.
    bool Open(const char* subKey, RegRootKey root, std::uint32_t access, bool reopen);
    // Reads all values of the open key into the cache.
    bool Refresh();
    // The cached entry of that name (without regard to case); a new empty one when none.
    CRegEntry& operator[](const char* valueName);

    bool isOpen() const { return keyHandle_ != nullptr; }
    std::size_t entryCount() const { return entries_.size(); }

private:
    std::unique_ptr<ov::RegKey> keyHandle_;
    RegRootKey rootKey_ = HKEY_LOCAL_MACHINE;
    std::optional<std::string> subKeyName_;
    // Entries are never destroyed by Refresh, so references handed out stay valid
    // while a refresh fills the cache underneath them.
    std::vector<std::unique_ptr<CRegEntry>> entries_;
    std::shared_ptr<ov::RegStore> store_;
};
