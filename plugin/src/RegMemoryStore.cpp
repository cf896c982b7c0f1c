/*
 * Keeps a document in memory as a RegStore: load reports Missing until the first save, and a
 * read-only store refuses every save.
 */
#include "ovbridge/RegMemoryStore.h"

namespace ov {

RegLoad RegMemoryStore::load(RegDocument& document) const
{
    if (!exists_) {
        document = {};
        return RegLoad::Missing;
    }
    document = document_;
    return RegLoad::Loaded;
}

bool RegMemoryStore::save(const RegDocument& document)
{
    if (readOnly_)
        return false;
    document_ = document;
    exists_ = true;
    ++saveCount_;
    return true;
}

}  // namespace ov
