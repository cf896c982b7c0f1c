// One open registry key with a cache of its values.
//
// Every user constructs it with flags 0, opens one key for reading, reads one value
// as text and destroys it; writing and the other flags exist for completeness.
// CRegistry and its upper-case operations follow the host's names for the registry class.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ovbridge/RegEntry.h"
#include "ovbridge/RegKey.h"
#include "ovbridge/RegStore.h"
#include "ovbridge/RegTypes.h"

class CRegistry {
public:
    // Behaviour bits given to the constructor.
    static constexpr int kCreateKey = 1;      // create the key when it does not exist
    static constexpr int kKeepClosed = 2;     // close the key after each access, reopen on demand
    static constexpr int kRefreshOnRead = 4;  // re-read all values before each text or list read
    static constexpr int kLoading = 8;        // set while Refresh fills the cache: no write-back

    // Over the system's registry store.
    explicit CRegistry(int flags = 0);
    CRegistry(int flags, std::shared_ptr<ov::RegStore> store);
    virtual ~CRegistry();
    CRegistry(const CRegistry&) = delete;
    CRegistry& operator=(const CRegistry&) = delete;

    // Opens (with kCreateKey creates) root\subKey. A fresh open (reopen false) then
    // fills the cache and returns Refresh's result; a reopen returns true on success.
    bool Open(const char* subKey, RegRootKey root, std::uint32_t access, bool reopen);
    // With kKeepClosed and no open key: reopens the stored key. Otherwise true.
    bool EnsureOpen(std::uint32_t access);
    // Reads all values of the open key into the cache.
    bool Refresh();
    // The cached entry of that name (without regard to case); a new empty one when none.
    CRegEntry& operator[](const char* valueName);

    bool isOpen() const { return keyHandle_ != nullptr; }
    int flags() const { return flags_; }
    std::size_t entryCount() const { return entries_.size(); }

private:
    friend class CRegEntry;

    void closeKey() { keyHandle_.reset(); }

    std::unique_ptr<ov::RegKey> keyHandle_;
    int flags_;
    RegRootKey rootKey_ = HKEY_LOCAL_MACHINE;
    std::optional<std::string> subKeyName_;
    // Entries are never destroyed by Refresh, so references handed out stay valid
    // while a read refreshes the cache underneath them.
    std::vector<std::unique_ptr<CRegEntry>> entries_;
    std::shared_ptr<ov::RegStore> store_;
};
