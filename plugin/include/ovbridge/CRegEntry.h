// One cached value of a CRegistry key. The setters set the cached value as the key's
// Refresh reads it from the registry.
// CRegEntry and its upper-case operations follow the host's names for the registry class.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CRegEntry {
public:
    static constexpr std::size_t kTextCapacity = 2048;  // text buffer, terminating NUL included

    explicit CRegEntry(std::string_view valueName);
    virtual ~CRegEntry();
    CRegEntry(const CRegEntry&) = delete;
    CRegEntry& operator=(const CRegEntry&) = delete;

    // The text, cut to kTextCapacity - 1 characters.
    void SetString(const char* text);
    void SetDword(std::uint32_t value);
    // Does nothing for 0 bytes.
    void SetBinary(const std::uint8_t* bytes, std::size_t count);
    // A block of NUL-terminated strings ended by one more NUL, count bytes long.
    void SetMultiString(const char* block, std::size_t count);

    // The value as text, in the entry's own buffer.
    const char* GetText();
    // The string list as a block (each string and its NUL, then one more NUL), cut to
    // whole strings so that it always ends with its final NUL inside capacity.
    char* GetMultiString(char* buffer, std::size_t capacity);

    const std::string& name() const { return valueName_; }
    std::uint32_t type() const { return valueType_; }
    const std::vector<std::string>& strings() const { return stringList_; }
    const std::vector<std::uint8_t>& bytes() const { return binaryValue_; }

private:
    char* textBuffer();
    void writeMultiString(char* buffer, std::size_t capacity) const;

    std::string valueName_;
    std::uint32_t valueType_ = 0;
    std::uint32_t dwordValue_ = 0;
    std::unique_ptr<char[]> textBuffer_;
    std::vector<std::uint8_t> binaryValue_;
    std::vector<std::string> stringList_;
};
