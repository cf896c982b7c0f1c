/*
 * Holds one registry value in memory as a string, a DWORD, a byte array or a list of strings, with
 * valueType_ telling which one is current. Any of them can be read back as text in one buffer of
 * kTextCapacity bytes, allocated on first use. The setters only store values. GetText and
 * GetMultiString convert on each read and truncate to the buffer they write into.
 */
#include "ovbridge/CRegEntry.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "ovbridge/RegTypes.h"

namespace {
// A longer value name is cut to its first 2047 characters.
constexpr std::size_t kMaxNameLength = 2047;
}

CRegEntry::CRegEntry(std::string_view valueName) : valueName_(valueName.substr(0, kMaxNameLength)) {}

CRegEntry::~CRegEntry() = default;

// The buffer is allocated once and kept, so a pointer returned by GetText stays valid for the life
// of the entry. Each later read or SetString overwrites the text behind it.
char* CRegEntry::textBuffer()
{
    if (!textBuffer_)
        textBuffer_ = std::make_unique<char[]>(kTextCapacity);  // zeroed: empty text
    return textBuffer_.get();
}

void CRegEntry::SetString(const char* text)
{
    const std::string_view full = text ? text : "";
    valueType_ = REG_SZ;
    char* buffer = textBuffer();
    // Text longer than kTextCapacity - 1 characters is truncated, and the buffer always ends in a
    // NUL.
    const std::size_t n = std::min(full.size(), kTextCapacity - 1);
    std::memcpy(buffer, full.data(), n);
    buffer[n] = 0;
}

void CRegEntry::SetDword(std::uint32_t value)
{
    valueType_ = REG_DWORD;
    dwordValue_ = value;
}

void CRegEntry::SetBinary(const std::uint8_t* bytes, std::size_t count)
{
    // Empty or null input leaves both the type and the stored bytes as they were.
    if (count == 0 || !bytes)
        return;
    valueType_ = REG_BINARY;
    binaryValue_.assign(bytes, bytes + count);
}

void CRegEntry::SetMultiString(const char* block, std::size_t count)
{
    valueType_ = REG_MULTI_SZ;
    stringList_.clear();
    if (block && count > 2) {
        // The last unit is the block's final terminator; split the units before it on NUL
        // and drop the one empty piece that the last string's own NUL leaves behind.
        std::string_view units(block, count - 1);
        // For "a\0bc\0\0" with count 6, the units are "a\0bc\0"; the loop yields "a" and "bc" and
        // then stops because the remaining view is empty.
        while (!units.empty()) {
            const auto nul = units.find('\0');
            stringList_.emplace_back(units.substr(0, nul));
            if (nul == std::string_view::npos)
                break;
            units.remove_prefix(nul + 1);
        }
    }
}

const char* CRegEntry::GetText()
{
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
        // Writes the value in decimal, so 4096 becomes "4096"; a 32-bit value takes at most 10
        // digits.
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
        // Any other type, including an entry that was never set, reads as empty text.
        buffer[0] = 0;
        break;
    }
    return buffer;
}

char* CRegEntry::GetMultiString(char* buffer, std::size_t capacity)
{
    if (valueType_ == REG_MULTI_SZ)
        writeMultiString(buffer, capacity);
    else if (buffer && capacity > 0)
        buffer[0] = 0;
    return buffer;
}

// For capacity 8 with "ab", "cd" and "e", this writes "ab\0cd\0" using 6 bytes. "e" would need
// 6+1+2 = 9 bytes and is dropped, then the final NUL goes at index 6.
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
