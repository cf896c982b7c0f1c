/*
 * Reads showUI from the parameter segment without its lock; a missing segment, a failed open or
 * map, or a segment shorter than ShMemParams all give nothing.
 */
#include "app/RunRecordPeek.h"

#include <boost/interprocess/mapped_region.hpp>
#include <boost/interprocess/shared_memory_object.hpp>
#include <exception>

#include "ovbridge/RunRecord.h"

namespace ov {

std::optional<std::uint8_t> peekShowUI(const ShmRunQualifier& run)
{
    namespace bip = boost::interprocess;
    try {
        const bip::shared_memory_object object(bip::open_only, run.objectName(kParamSegmentName).c_str(),
                                               bip::read_only);
        bip::offset_t size = 0;
        // The size is checked before mapping, so reading the field never goes past the object's
        // end.
        if (!object.get_size(size) || size < bip::offset_t(sizeof(ShMemParams)))
            return std::nullopt;
        const bip::mapped_region region(object, bip::read_only, 0, sizeof(ShMemParams));
        return static_cast<const ShMemParams*>(region.get_address())->showUI;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace ov
