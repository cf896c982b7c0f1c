/*
 * Opens a key of a registry-style document kept in a RegStore, and reads or changes its values.
 * Each call loads the whole document from the store, and a change saves it back. regKeyPath builds
 * the key's path; open checks that the key exists or creates it. valueCount copies the key's
 * values into snapshot_, which enumValue then reads by index. So valueCount must come first, and
 * enumValue sees that copy rather than any later save.
 */
#include "ovbridge/RegKey.h"

namespace ov {

std::string regKeyPath(RegRootKey root, std::string_view subKey)
{
    // Leading and trailing backslashes are cut, so "\Software\X\" and "Software\X" give the same
    // path. An empty or all-backslash sub-key yields the root's name alone.
    while (!subKey.empty() && subKey.front() == '\\')
        subKey.remove_prefix(1);
    while (!subKey.empty() && subKey.back() == '\\')
        subKey.remove_suffix(1);
    std::string path(rootKeyName(root));
    if (!subKey.empty()) {
        path += '\\';
        path += subKey;
    }
    return path;
}

std::unique_ptr<RegKey> RegKey::open(std::shared_ptr<RegStore> store, RegRootKey root, std::string_view subKey,
                                     bool create, bool writable)
{
    if (!store)
        return nullptr;
    const std::string path = regKeyPath(root, subKey);
    RegDocument doc;
    const RegLoad loaded = store->load(doc);
    // A Missing store counts as an empty document; only a Failed load stops the open.
    if (loaded == RegLoad::Failed)
        return nullptr;
    if (!doc.findKey(path)) {
        if (!create)
            return nullptr;
        doc.addKey(path);
        if (!store->save(doc))
            return nullptr;
    }
    return std::unique_ptr<RegKey>(new RegKey(std::move(store), doc.findKey(path)->path, writable));
}

std::optional<std::size_t> RegKey::valueCount()
{
    RegDocument doc;
    if (store_->load(doc) != RegLoad::Loaded)
        return std::nullopt;
    const RegKeyData* key = doc.findKey(path_);
    if (!key)
        return std::nullopt;
    snapshot_ = *key;
    return snapshot_.values.size();
}

bool RegKey::enumValue(std::size_t index, std::size_t nameCapacity, std::size_t dataCapacity, RegValue& value) const
{
    if (index >= snapshot_.values.size())
        return false;
    const RegValue& v = snapshot_.values[index];
    // The name needs room for a terminating NUL, hence >=, while data may fill its capacity
    // exactly. With a capacity of 4, a 3-character name fits and a 4-character one does not.
    if (v.name.size() >= nameCapacity || v.data.size() > dataCapacity)
        return false;
    value = v;
    return true;
}

bool RegKey::setValue(const RegValue& value)
{
    if (!writable_)
        return false;
    RegDocument doc;
    if (store_->load(doc) != RegLoad::Loaded)
        return false;
    RegKeyData* key = doc.findKey(path_);
    if (!key)
        return false;
    // The value is set on a fresh load, so saves made since valueCount are kept; snapshot_ is not
    // updated.
    key->setValue(value);
    return store_->save(doc);
}

}  // namespace ov
