/*
 * Checks how the GIMG and IMG3 images lay out their memory. An owned image's row step is rounded
 * up to a multiple of 32 when aligned allocation works. When it fails, the step is the next
 * multiple of 16 strictly above the row. Sizes whose step cannot fit 32 bits throw bad_alloc.
 * Views over an outside block keep the caller's step and leave the block alone. shiftOrigin moves
 * the data pointer and shrinks the region of interest, and resetRoi undoes it. Offsets past 2 GiB
 * stay exact, and sigAlloc32s returns aligned blocks, or null for sizes it refuses.
 */
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <new>
#include <type_traits>

#include "AddressSpan.h"
#include "image/Img.h"
#include "image/SignalAllocation.h"

namespace ov {
namespace {

// The build fails if either image type becomes copyable.
static_assert(!std::is_copy_constructible_v<GIMG<float>> && !std::is_copy_assignable_v<GIMG<float>>);
static_assert(!std::is_copy_constructible_v<IMG3<float>> && !std::is_copy_assignable_v<IMG3<float>>);

// Builds an owned w x 5 image and checks its step, its allocation path, a data pointer at the
// buffer start and a region of interest covering the whole image.
template <class Image>
void expectOwnedStep(int32_t w, int32_t expectedStep, bool aligned)
{
    Image image(w, 5);
    EXPECT_EQ(image.step, expectedStep) << "width " << w;
    EXPECT_EQ(image.alignedAlloc, aligned);
    EXPECT_FALSE(image.external);
    EXPECT_EQ(image.data, image.buffer);
    EXPECT_EQ(image.width, w);
    EXPECT_EQ(image.roiWidth, w);
    EXPECT_EQ(image.height, 5);
    EXPECT_EQ(image.roiHeight, 5);
    EXPECT_EQ(image.lastStatus, 1);
    if (aligned) {
        EXPECT_EQ(reinterpret_cast<uintptr_t>(image.data) % 32, 0u);
    }
    // Every row is writable up to its step (ASan checks the block's extent).
    for (int32_t y = 0; y < 5; ++y)
        reinterpret_cast<volatile uint8_t*>(image.row(y))[image.step - 1] = 1;
}

TEST(ImageStep, AlignedAllocatorRoundsRowsUpToMultiplesOf32)
{
    // 10 floats = 40 bytes, and the next multiple of 32 is 64.
    expectOwnedStep<GIMG<float>>(10, 64, true);      // 40 bytes
    expectOwnedStep<GIMG<uint8_t>>(100, 128, true);  // 100 bytes
    expectOwnedStep<GIMG<uint8_t>>(32, 32, true);    // exactly 32
    expectOwnedStep<GIMG<uint16_t>>(17, 64, true);   // 34 bytes
    expectOwnedStep<GIMG<int16_t>>(16, 32, true);    // 32 bytes
    expectOwnedStep<IMG3<float>>(3, 64, true);       // 36 bytes
}

// Strictly above: 48 bytes becomes 64 and 30 becomes 32, so even an exact multiple of 16 gains a
// block.
TEST(ImageStep, FallbackPathAlwaysAddsAtLeastOneByte)
{
    // While this object lives, aligned allocation fails and the fallback path is used.
    ScopedAlignedImageAllocFailure noAlignedBlocks;
    expectOwnedStep<GIMG<float>>(10, 48, false);      // 40 bytes
    expectOwnedStep<GIMG<float>>(12, 64, false);      // 48 bytes
    expectOwnedStep<GIMG<uint8_t>>(30, 32, false);    // 30 bytes
    expectOwnedStep<GIMG<uint8_t>>(100, 112, false);  // 100 bytes
}

TEST(ImageStep, EmptyImageOwnsAnEmptyBlock)
{
    // A zero row takes the fallback rule: 0 bytes gives a step of 16.
    GIMG<float> image(0, 0);
    EXPECT_FALSE(image.alignedAlloc);
    EXPECT_EQ(image.step, 16);
    EXPECT_EQ(image.roiWidth, 0);
}

TEST(ImageStep, ImpossibleSizesRaiseOutOfMemoryInsteadOfWrapping)
{
    // A row of 2^31 x 4 bytes has no 32-bit step; the image must not be built smaller.
    EXPECT_THROW(GIMG<float>(std::numeric_limits<int32_t>::max(), 1), std::bad_alloc);
    // 0x10000000 x 3 floats x 4 bytes = 0xC0000000 bytes, beyond INT32_MAX.
    EXPECT_THROW(IMG3<float>(0x10000000, 2), std::bad_alloc);
}

TEST(ImageView, OutsideBlockKeepsItsStepAndIsNeverReleased)
{
    // Four rows of 1000 bytes, far wider than 10 floats, to show the step is taken as given.
    auto* block = new uint8_t[1000 * 4];
    {
        GIMG<float> view(10, 4, block, 1000);
        EXPECT_TRUE(view.external);
        EXPECT_FALSE(view.alignedAlloc);
        EXPECT_EQ(view.step, 1000);
        EXPECT_EQ(reinterpret_cast<uint8_t*>(view.data), block);
        // 3 rows x 1000 + 2 pixels x 4 bytes = 3008.
        EXPECT_EQ(reinterpret_cast<uint8_t*>(view.pixel(2, 3)), block + 3008);
    }
    block[3999] = 7;  // still ours: ASan reports a use after free if the view released it
    delete[] block;
}

TEST(ImageRoi, ShiftOriginMovesTheOriginAndKeepsTheBottomRightCorner)
{
    uint8_t block[32 * 10] = {};
    GIMG<uint8_t> image(10, 10, block, 32);
    image.shiftOrigin(2, 3);
    // Origin (2, 3) with a 32-byte step: 3 x 32 + 2 = 98. The region of interest shrinks to 10 - 2
    // = 8 by 10 - 3 = 7.
    EXPECT_EQ(image.data - image.buffer, 98);
    EXPECT_EQ(image.roiWidth, 8);
    EXPECT_EQ(image.roiHeight, 7);
    image.shiftOrigin(-1, -1);  // unchecked: moves back and grows
    // 98 - 32 - 1 = 65.
    EXPECT_EQ(image.data - image.buffer, 65);
    EXPECT_EQ(image.roiWidth, 9);
    EXPECT_EQ(image.roiHeight, 8);
    image.resetRoi();
    EXPECT_EQ(image.data, image.buffer);
    EXPECT_EQ(image.roiWidth, 10);
    EXPECT_EQ(image.roiHeight, 10);
}

TEST(ImageRoi, ThreeChannelPixelsAreThreeSamplesWide)
{
    IMG3<float> image(4, 4);
    image.shiftOrigin(1, 2);
    // Two rows plus one pixel of 3 floats, which is 12 bytes.
    EXPECT_EQ(reinterpret_cast<uint8_t*>(image.data) - reinterpret_cast<uint8_t*>(image.buffer), 2 * image.step + 12);
    EXPECT_EQ(image.pixel(1, 0), image.data + 3);
}

TEST(ImageAddressing, OffsetsBeyond2GiBDoNotWrap)
{
    const test::AddressSpan span(test::kThreeGiB);
    ASSERT_NE(span.get(), nullptr);
    // 20000 uint16 samples per row = 40000 bytes, over 60000 rows: about 2.4 GB in the span.
    GIMG<uint16_t> view(20000, 60000, span.get(), 40000);
    // 59999 x 40000 = 2,399,960,000, above INT32_MAX; the 20 is 10 samples x 2 bytes.
    EXPECT_EQ(reinterpret_cast<uint8_t*>(view.pixel(10, 59999)) - span.get(), ptrdiff_t{59999} * 40000 + 20);
    view.shiftOrigin(0, 55000);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(view.data) - span.get(), ptrdiff_t{55000} * 40000);
}

TEST(SignalAllocation, AlignedAndBoundedBySize)
{
    SignalPtr<int32_t> signal(sigAlloc32s(9));
    ASSERT_TRUE(signal);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(signal.get()) % 32, 0u);
    // The ninth element must be writable; ASan reports the write if the block is shorter.
    signal[8] = 1;
    EXPECT_EQ(sigAlloc32s(0), nullptr);
    EXPECT_EQ(sigAlloc32s(-5), nullptr);
    // 10^10 elements are refused rather than truncated to a smaller block.
    EXPECT_EQ(sigAlloc32s(int64_t{100000} * 100000), nullptr);
}

}  // namespace
}  // namespace ov
