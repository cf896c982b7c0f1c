/*
 * Caches the values of one registry key as CRegEntry objects, read through a RegStore. Open
 * switches to a key and keeps the cache only when the root and path match the previous ones,
 * ignoring case. Refresh copies each value of the open key into the cache according to its type.
 * operator[] looks up an entry by name, ignoring case, or appends a new empty one.
 */
#include "ovbridge/CRegistry.h"

#include <algorithm>

#include "ovbridge/AsciiCase.h"

namespace {
// Size limits passed to enumValue for each value's name and data.
constexpr std::size_t kValueNameCapacity = 260;
constexpr std::size_t kValueDataCapacity = 2048;
}  // namespace

CRegistry::CRegistry(int flags) : CRegistry(flags, ov::systemRegistryStore()) {}

CRegistry::CRegistry(int, std::shared_ptr<ov::RegStore> store) : store_(std::move(store)) {}

CRegistry::~CRegistry() = default;

bool CRegistry::Open(const char* subKey, RegRootKey root, std::uint32_t, bool reopen)
{
    const std::string path = subKey ? subKey : "";
    // With reopen set, the cache, root and path all stay as they were; the key is only opened
    // again, and nothing is reloaded.
    if (!reopen) {
        // The cache belongs to one key: keep it only for the same root and path.
        const bool sameKey = subKeyName_ && rootKey_ == root && ov::equalsIgnoreCase(*subKeyName_, path);
        if (!sameKey) {
            entries_.clear();
            subKeyName_ = path;
        }
        rootKey_ = root;
    }
    keyHandle_ = ov::RegKey::open(store_, root, path, false, false);
    if (!keyHandle_)
        return false;
    return reopen ? true : Refresh();
}

bool CRegistry::Refresh()
{
    if (!keyHandle_)
        return false;
    // A failed count fails the whole refresh. Values that cannot be enumerated are skipped, and
    // cached entries whose values have gone from the key are kept.
    const std::optional<std::size_t> count = keyHandle_->valueCount();
    if (!count)
        return false;
    for (std::size_t i = 0; i < *count; ++i) {
        ov::RegValue v;
        if (!keyHandle_->enumValue(i, kValueNameCapacity, kValueDataCapacity, v))
            continue;
        switch (v.type) {
        case REG_SZ: {
            // The text is cut at its first NUL, which drops both the stored terminator and any
            // data after an embedded NUL.
            const std::string text(v.data.begin(), std::find(v.data.begin(), v.data.end(), 0));
            (*this)[v.name.c_str()].SetString(text.c_str());
            break;
        }
        case REG_BINARY:
            (*this)[v.name.c_str()].SetBinary(v.data.data(), v.data.size());
            break;
        case REG_DWORD: {
            // Fewer than 4 bytes (none at all, too) leave the missing high bytes 0.
            std::uint8_t b[4] = {};
            // The bytes are little-endian, so 01 02 00 00 gives 0x201 = 513; any bytes past the
            // fourth are ignored.
            std::copy_n(v.data.begin(), std::min<std::size_t>(4, v.data.size()), b);
            (*this)[v.name.c_str()].SetDword(std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 |
                                             std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24);
            break;
        }
        case REG_MULTI_SZ:
            (*this)[v.name.c_str()].SetMultiString(reinterpret_cast<const char*>(v.data.data()), v.data.size());
            break;
        // Values of any other type are left out of the cache.
        default:
            break;
        }
    }
    return true;
}

CRegEntry& CRegistry::operator[](const char* valueName)
{
    const std::string_view name = valueName ? valueName : "";
    // Each entry is held by a unique_ptr, so a returned reference stays valid while later lookups
    // append to entries_.
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
        if (ov::equalsIgnoreCase((*it)->name(), name))
            return **it;
    entries_.push_back(std::make_unique<CRegEntry>(name));
    return *entries_.back();
}
