/*
 * Implements the test host's descriptor procedures. A descriptor handle holds the items' raw
 * bytes. A read token copies the items out and hands them out one by one through getKey; the
 * getters look only at the item getKey handed out last. A write token collects items until
 * closeWrite packs them into a new handle and deletes the token. openRead also records the
 * expected keys, which tests read back.
 */
#include "hostapi/MemoryDescriptor.h"

#include <cstring>
#include <type_traits>

#include "hostapi/MemoryHandles.h"

struct OpaqueReadDescriptor {
    std::vector<ovhost::DescriptorItem> items;
    std::size_t next = 0;  // index of the item getKey hands out next
    // Null until the first getKey, so a getter called before any key reports a read failure.
    const ovhost::DescriptorItem* current = nullptr;
};

struct OpaqueWriteDescriptor {
    std::vector<ovhost::DescriptorItem> items;
};

namespace ovhost {
namespace {

// Items are stored in and restored from handles by memcpy, which needs a trivially copyable type.
static_assert(std::is_trivially_copyable_v<DescriptorItem>);

// Shared by all tokens; each openRead replaces it.
std::vector<DescriptorKeyID> expectedKeys;

PIReadDescriptor openRead(Handle descriptor, const DescriptorKeyID* keys)
{
    expectedKeys.clear();
    // A null key list records no keys; otherwise recording stops at the terminating 0.
    for (const DescriptorKeyID* k = keys; k && *k; ++k)
        expectedKeys.push_back(*k);
    // A null descriptor gives a null token, yet its expected keys are still recorded.
    if (!descriptor)
        return nullptr;
    return new OpaqueReadDescriptor{descriptorItems(descriptor)};
}

OSErr closeRead(PIReadDescriptor token)
{
    delete token;
    return noErr;
}

bool getKey(PIReadDescriptor token, DescriptorKeyID* key, DescriptorTypeID* type, std::int32_t* flags)
{
    if (!token || token->next >= token->items.size())
        return false;
    // Points into the token's own vector, which never changes after the token is made, so the
    // pointer stays valid until closeRead.
    token->current = &token->items[token->next++];
    *key = token->current->key;
    *type = token->current->type;
    if (flags)
        *flags = 0;
    return true;
}

OSErr getInteger(PIReadDescriptor token, std::int32_t* value)
{
    const DescriptorItem* item = token ? token->current : nullptr;
    // A failRead item fails with kDescriptorReadFailure even when the call's type matches.
    if (!item || item->failRead)
        return kDescriptorReadFailure;
    if (item->type != typeInteger)
        return errWrongDescriptorType;
    *value = item->integer;
    return noErr;
}

OSErr getFloat(PIReadDescriptor token, double* value)
{
    const DescriptorItem* item = token ? token->current : nullptr;
    if (!item || item->failRead)
        return kDescriptorReadFailure;
    if (item->type != typeFloat)
        return errWrongDescriptorType;
    *value = item->real;
    return noErr;
}

PIWriteDescriptor openWrite() { return new OpaqueWriteDescriptor; }

OSErr closeWrite(PIWriteDescriptor token, Handle* descriptor)
{
    if (!token)
        return errMissingParameter;
    // With a null out-pointer the collected items are discarded, but the token is still deleted.
    if (descriptor)
        *descriptor = makeDescriptor(token->items);
    delete token;
    return noErr;
}

OSErr putInteger(PIWriteDescriptor token, DescriptorKeyID key, std::int32_t value)
{
    if (!token)
        return errMissingParameter;
    token->items.push_back(DescriptorItem::ofInteger(key, value));
    return noErr;
}

OSErr putFloat(PIWriteDescriptor token, DescriptorKeyID key, const double* value)
{
    if (!token || !value)
        return errMissingParameter;
    token->items.push_back(DescriptorItem::ofFloat(key, *value));
    return noErr;
}

ReadDescriptorProcs readProcs{openRead, closeRead, getKey, getInteger, getFloat};
WriteDescriptorProcs writeProcs{openWrite, closeWrite, putInteger, putFloat};

}  // namespace

Handle makeDescriptor(const std::vector<DescriptorItem>& items)
{
    // A handle holds exactly items.size() x sizeof(DescriptorItem) bytes; the copy is skipped when
    // there are no items.
    std::vector<char> bytes(items.size() * sizeof(DescriptorItem));
    if (!items.empty())
        std::memcpy(bytes.data(), items.data(), bytes.size());
    return newHandleWithBytes(bytes);
}

std::vector<DescriptorItem> descriptorItems(Handle descriptor)
{
    const std::vector<char> bytes = handleBytes(descriptor);
    // A byte count that is not a whole multiple of the item size drops the trailing partial item;
    // a null or empty handle gives no items.
    std::vector<DescriptorItem> items(bytes.size() / sizeof(DescriptorItem));
    if (!items.empty())
        std::memcpy(items.data(), bytes.data(), items.size() * sizeof(DescriptorItem));
    return items;
}

ReadDescriptorProcs* memoryReadDescriptorProcs() { return &readProcs; }
WriteDescriptorProcs* memoryWriteDescriptorProcs() { return &writeProcs; }

std::vector<DescriptorKeyID> lastExpectedKeys() { return expectedKeys; }

}  // namespace ovhost
