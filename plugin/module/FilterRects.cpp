/*
 * Reads and writes the filter record's rectangles: the 32-bit big-document fields when the module
 * uses them, otherwise the 16-bit fields.
 */
#include "FilterRects.h"

#include "PluginCall.h"

namespace ov::plugin {
namespace {

// Whether the host has big-document data and the module said it uses 32-bit coordinates.
bool uses32BitCoordinates()
{
    const BigDocumentData* big = filterRecord().bigDocumentData;
    return big && big->PluginUsing32BitCoordinates;
}

Rect16 truncated(const VRect& r)
{
    // Each coordinate keeps only its low 16 bits; for example, 40000 becomes -25536.
    return {std::int16_t(r.top), std::int16_t(r.left), std::int16_t(r.bottom), std::int16_t(r.right)};
}

// Member pointers let the three setters share one body; the 16-bit field is written even when the
// 32-bit one is.
void setRect(VRect BigDocumentData::*wide, Rect16 FilterRecord::*narrow, const VRect& r)
{
    FilterRecord& record = filterRecord();
    if (uses32BitCoordinates())
        record.bigDocumentData->*wide = r;
    record.*narrow = truncated(r);
}

}  // namespace

VRect GetFilterRect()
{
    const FilterRecord& record = filterRecord();
    if (uses32BitCoordinates())
        return record.bigDocumentData->filterRect32;
    const Rect16& r = record.filterRect;
    return {r.top, r.left, r.bottom, r.right};
}

void SetInRect(const VRect& r) { setRect(&BigDocumentData::inRect32, &FilterRecord::inRect, r); }
void SetOutRect(const VRect& r) { setRect(&BigDocumentData::outRect32, &FilterRecord::outRect, r); }
void SetMaskRect(const VRect& r) { setRect(&BigDocumentData::maskRect32, &FilterRecord::maskRect, r); }

}  // namespace ov::plugin
