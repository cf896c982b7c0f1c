// The host's side of a host run in the editor's program tests.
#pragma once

#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "ovbridge/ParamsTable.h"
#include "ovbridge/RunRecord.h"
#include "ovbridge/SharedMemSegment.h"
#include "ovbridge/ShmRunQualifier.h"

namespace ovtest {

constexpr int kWidth = 23;
constexpr int kHeight = 17;

// The host's side of a run: the three segments with the record filled and the rows set, as the
// plug-in module leaves them before it starts the editor.
class HostSegments {
public:
    HostSegments(std::int32_t imageType, std::uint8_t showUI, std::int32_t iccSize = 0)
        : run_(ov::ShmRunQualifier::newRun())
    {
        const int bpp = ov::bytesPerPixel(imageType);
        rowBytes_ = std::int32_t(ov::rowBytesFor(kWidth, bpp));
        params_ = std::make_unique<SharedMemSegment<ShMemParams>>(ov::kParamSegmentName, run_, 1);
        image_ = std::make_unique<SharedMemSegment<std::uint8_t>>(ov::kImageSegmentName, run_,
                                                                  ov::imageSegmentCount(rowBytes_, kHeight));
        profile_ = std::make_unique<SharedMemSegment<std::uint8_t>>(ov::kProfileSegmentName, run_,
                                                                    ov::profileSegmentCount(iccSize));
        ShMemParams& r = record();
        std::memset(&r, 0, sizeof r);
        r.showUI = showUI;
        r.OutStatus = STATUS_PENDING;
        r.width = kWidth;
        r.height = kHeight;
        r.rowBytes = rowBytes_;
        r.imageType = imageType;
        r.params = ov::defaultParams();
        r.params.BVSZ = 0.25;
        r.params.DK = 0.5;
        r.iccSize = iccSize;
        std::uint8_t* rows = image_->getShmData();
        std::memset(rows, 0xFF, image_->count());
        for (int y = 0; y < kHeight; ++y)
            for (int s = 0; s < kWidth * 3; ++s) {
                const unsigned v = unsigned(y * 131 + s * 17);
                if (imageType == IMAGE_TYPE_RGB16) {
                    const std::uint16_t v16 = std::uint16_t(v * 97 % 32769);
                    std::memcpy(rows + y * rowBytes_ + 2 * s, &v16, 2);
                } else {
                    rows[y * rowBytes_ + s] = std::uint8_t(v);
                }
            }
        before_.assign(rows, rows + image_->count());
    }

    const ov::ShmRunQualifier& run() const { return run_; }
    ShMemParams& record() const { return *params_->getShmData(); }
    SharedMemSegment<std::uint8_t>& image() const { return *image_; }
    // The rows as they were before the editor ran.
    const std::vector<std::uint8_t>& before() const { return before_; }
    int rowBytes() const { return rowBytes_; }

    // Whether every sample of the rows is the fake engine's inversion of the sample before.
    bool rowsInverted() const
    {
        const std::uint8_t* rows = image_->getShmData();
        const bool wide = record().imageType == IMAGE_TYPE_RGB16;
        for (int y = 0; y < kHeight; ++y)
            for (int s = 0; s < kWidth * 3; ++s) {
                const std::size_t at = std::size_t(y) * rowBytes_ + (wide ? 2 * s : s);
                if (wide) {
                    std::uint16_t in, out;
                    std::memcpy(&in, &before_[at], 2);
                    std::memcpy(&out, rows + at, 2);
                    if (out != 32768 - in)
                        return false;
                } else if (rows[at] != 255 - before_[at]) {
                    return false;
                }
            }
        return true;
    }
    bool rowsUntouched() const { return std::memcmp(image_->getShmData(), before_.data(), before_.size()) == 0; }
    // Whether the host takes both locks at the first attempt (they are released again).
    bool locksFree() const
    {
        const bool image = image_->lockSharedMem() == 0;
        const bool params = params_->lockSharedMem() == 0;
        if (image)
            image_->unlockSharedMem();
        if (params)
            params_->unlockSharedMem();
        return image && params;
    }
    // Whether the editor has removed the segments' names, as it does when it ends its run (the
    // host's mappings stay).
    bool namesRemoved() const
    {
        for (const char* name : {ov::kParamSegmentName, ov::kImageSegmentName, ov::kProfileSegmentName})
            for (const std::string& object : {run_.objectName(name), run_.objectName(std::string(name) + "Info")})
                if (std::filesystem::exists("/dev/shm/" + object))
                    return false;
        return true;
    }

private:
    ov::ShmRunQualifier run_;
    std::int32_t rowBytes_ = 0;
    std::unique_ptr<SharedMemSegment<ShMemParams>> params_;
    std::unique_ptr<SharedMemSegment<std::uint8_t>> image_;
    std::unique_ptr<SharedMemSegment<std::uint8_t>> profile_;
    std::vector<std::uint8_t> before_;
};

}  // namespace ovtest
