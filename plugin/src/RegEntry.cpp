/*
 * A registry value entry that belongs to a CRegistry and writes each change through to the owner's
 * open key. Each setter updates the in-memory value first. writeBack then stores the same bytes
 * unless the owner is loading, the name is empty or the key cannot be reached. With kKeepClosed,
 * the key is opened for each access and closed after a write. With kRefreshOnRead set, reads first
 * reload the owner's cache.
 */
#include "ovbridge/RegEntry.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "ovbridge/Registry.h"

namespace {
constexpr std::size_t kMaxNameLength = 2047;
}

// owner_ is dereferenced by every setter and read, so it must not be null and must outlive the
// entry.
CRegEntry::CRegEntry(CRegistry* owner, std::string_view valueName)
    : valueName_(valueName.substr(0, kMaxNameLength)), owner_(owner)
{}

CRegEntry::~CRegEntry() = default;

char* CRegEntry::textBuffer()
{
    if (!textBuffer_)
        textBuffer_ = std::make_unique<char[]>(kTextCapacity);  // zeroed: empty text
    return textBuffer_.get();
}

// With kKeepClosed, the key is opened on demand with the requested access; otherwise the entry
// only uses a key the owner already holds open.
bool CRegEntry::keyReachable(std::uint32_t access)
{
    if (owner_->flags_ & CRegistry::kKeepClosed)
        return owner_->EnsureOpen(access);
    return owner_->isOpen();
}

void CRegEntry::writeBack(std::uint32_t type, std::span<const std::uint8_t> data)
{
    // While the owner has kLoading set, changes stay in memory only. An entry with an empty name
    // is never written.
    if ((owner_->flags_ & CRegistry::kLoading) || valueName_.empty() || !keyReachable(KEY_SET_VALUE))
        return;
    // A failed write is ignored: the cache keeps the new value.
    owner_->keyHandle_->setValue(ov::RegValue{valueName_, type, {data.begin(), data.end()}});
    // Only writes close the key again here; refreshBeforeRead leaves it as keyReachable left it.
    if (owner_->flags_ & CRegistry::kKeepClosed)
        owner_->closeKey();
}

void CRegEntry::SetString(const char* text)
{
    const std::string_view full = text ? text : "";
    valueType_ = REG_SZ;
    char* buffer = textBuffer();
    const std::size_t n = std::min(full.size(), kTextCapacity - 1);
    std::memcpy(buffer, full.data(), n);
    buffer[n] = 0;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(full.data());
    // The full string and its NUL are written even when the cached copy was cut to kTextCapacity -
    // 1 characters.
    writeBack(REG_SZ, std::span(bytes, full.size() + 1));
}

void CRegEntry::SetDword(std::uint32_t value)
{
    valueType_ = REG_DWORD;
    dwordValue_ = value;
    const std::uint8_t bytes[4] = {std::uint8_t(value), std::uint8_t(value >> 8), std::uint8_t(value >> 16),
                                   std::uint8_t(value >> 24)};
    // Stored little-endian, in the same layout that dwordValue builds.
    writeBack(REG_DWORD, bytes);
}

void CRegEntry::SetBinary(const std::uint8_t* bytes, std::size_t count)
{
    if (count == 0 || !bytes)
        return;
    valueType_ = REG_BINARY;
    // The new bytes are stored before the write-back, which writes exactly them.
    binaryValue_.assign(bytes, bytes + count);
    writeBack(REG_BINARY, binaryValue_);
}

void CRegEntry::SetMultiString(const char* block, std::size_t count)
{
    valueType_ = REG_MULTI_SZ;
    stringList_.clear();
    if (block && count > 2) {
        // The last unit is the block's final terminator; split the units before it on NUL
        // and drop the one empty piece that the last string's own NUL leaves behind.
        std::string_view units(block, count - 1);
        while (!units.empty()) {
            const auto nul = units.find('\0');
            stringList_.emplace_back(units.substr(0, nul));
            if (nul == std::string_view::npos)
                break;
            units.remove_prefix(nul + 1);
        }
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(block);
    // The raw block is written as given, with its count, so the stored bytes may differ from the
    // parsed list; a null block writes zero bytes.
    writeBack(REG_MULTI_SZ, std::span(bytes, block ? count : 0));
}

void CRegEntry::refreshBeforeRead()
{
    // The owner's cache is reloaded only when kRefreshOnRead is set, the owner is not loading, the
    // entry has a name and the key can be queried.
    if (!(owner_->flags_ & CRegistry::kRefreshOnRead) || (owner_->flags_ & CRegistry::kLoading) || valueName_.empty() ||
        !keyReachable(KEY_QUERY_VALUE))
        return;
    // The result of Refresh is ignored, so a failed reload leaves the cached value to be read.
    owner_->Refresh();
}

const char* CRegEntry::GetText()
{
    refreshBeforeRead();
    char* buffer = textBuffer();
    switch (valueType_) {
    case REG_BINARY: {
        // Binary bytes are shown up to their first zero byte, and at most kTextCapacity - 1 of
        // them.
        const std::size_t limit = std::min(binaryValue_.size(), kTextCapacity - 1);
        const auto end = std::find(binaryValue_.begin(), binaryValue_.begin() + std::ptrdiff_t(limit), 0);
        const std::size_t n = std::size_t(end - binaryValue_.begin());
        std::memcpy(buffer, binaryValue_.data(), n);
        buffer[n] = 0;
        break;
    }
    case REG_DWORD: {
        // Decimal text, at most 10 digits for a 32-bit value.
        auto [end, ec] = std::to_chars(buffer, buffer + kTextCapacity - 1, dwordValue_);
        *end = 0;
        break;
    }
    case REG_MULTI_SZ:
        writeMultiString(buffer, kTextCapacity);
        break;
    case REG_SZ:
        break;  // the buffer holds the string
    default:
        buffer[0] = 0;
        break;
    }
    return buffer;
}

char* CRegEntry::GetMultiString(char* buffer, std::size_t capacity)
{
    refreshBeforeRead();
    if (valueType_ == REG_MULTI_SZ)
        writeMultiString(buffer, capacity);
    else if (buffer && capacity > 0)
        buffer[0] = 0;
    return buffer;
}

// Stops at the first string that no longer fits along with its NUL and the final NUL, so the
// result always ends in a double NUL.
void CRegEntry::writeMultiString(char* buffer, std::size_t capacity) const
{
    if (!buffer || capacity == 0)
        return;
    std::size_t used = 0;
    for (const std::string& s : stringList_) {
        // Room for the string, its NUL and the block's final NUL.
        if (used + s.size() + 2 > capacity)
            break;
        std::memcpy(buffer + used, s.data(), s.size());
        used += s.size();
        buffer[used++] = 0;
    }
    buffer[used] = 0;
}
