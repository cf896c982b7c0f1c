// The fake engine library: its exports record every call and answer with the result a test chooses.
#include "fake_engine/FakeEngine.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

FakeEngineState& state()
{
    // A function-local static gives every export of the library one shared record, created on
    // first use.
    static FakeEngineState instance;
    return instance;
}

std::uint16_t load16(const std::uint8_t* at)
{
    // Copying through memcpy reads two bytes at any alignment, in native byte order.
    std::uint16_t v;
    std::memcpy(&v, at, 2);
    return v;
}

std::uint8_t to8(const std::uint8_t* sample, std::int32_t type)
{
    if (type != PS_RGB16)
        return *sample;
    const std::uint16_t v = load16(sample);
    // 16-bit samples span 0 to 32768; v >> 7 maps 16384 to 128 and 32767 to 255, and 32768 is
    // clamped to 255 because 32768 >> 7 would be 256.
    return v >= 32768 ? 255 : std::uint8_t(v >> 7);
}

#ifndef OV_FAKE_WITHOUT_FILTER
void store16(std::uint8_t* at, std::uint16_t v) { std::memcpy(at, &v, 2); }

// The inverted source: 255 - v, or 32768 - v for 16-bit samples.
void invert(const PSFilterJob& job)
{
    // Each pixel holds three samples; rows start at their row bytes, so any padding between rows
    // is left untouched.
    const int samples = job.width * 3;
    for (int y = 0; y < job.height; ++y) {
        const std::uint8_t* in = job.src + std::ptrdiff_t(y) * job.srcRowBytes;
        std::uint8_t* out = job.dst + std::ptrdiff_t(y) * job.dstRowBytes;
        for (int s = 0; s < samples; ++s) {
            if (job.type == PS_RGB16)
                store16(out + 2 * s, std::uint16_t(32768 - std::min<int>(load16(in + 2 * s), 32768)));
            else
                out[s] = std::uint8_t(255 - in[s]);
        }
    }
}
#endif

}  // namespace

extern "C" {

OV_EXPORT FakeEngineState* fakeEngineState() { return &state(); }

OV_EXPORT int32_t ovSetupLib(int32_t) { return 0; }
OV_EXPORT int32_t setDebugTrace(void) { return 0; }

#ifndef OV_FAKE_WITHOUT_FILTER
// The call is recorded before the job is checked, so rejected jobs show in filterCalls too, with a
// depth one above the calls already running.
OV_EXPORT int32_t ovBrevinorRGB2(PSFilterJob* job, int32_t reserved, OV_FILTER_VALUES_PARAMS)
{
    FakeEngineState& s = state();
    // A program that loads the fake engine is told its result through the environment.
    if (const char* forced = std::getenv("OV_FAKE_ENGINE_RESULT"))
        s.filterResult = std::atoi(forced);
    const OvFilterValues values{OV_FILTER_VALUES_NAMES};
    s.filterCalls.push_back({*job, reserved, values, s.filterResult, s.runningCalls + 1, std::this_thread::get_id()});
    const std::int32_t result = s.filterResult;
    // A bad job returns before the Running guard exists, so runningCalls is left unchanged.
    if (job->width <= 0 || job->height <= 0 || job->dec < 1)
        return OV_RESULT_BAD_JOB;
    // Counts the calls running, nested ones included (a progress report may start another).
    struct Running {
        int& count;
        explicit Running(int& c) : count(c) { ++count; }
        ~Running() { --count; }
    } running(s.runningCalls);
    // The run's duration is split evenly over its reports: 100 ms with 2 reports pauses 50 ms
    // before each, and max(1, ...) keeps zero reports from dividing by zero.
    const auto pause = std::chrono::milliseconds(s.callDurationMs / std::max(1, s.progressReports));

    // The output strip comes from the caller's allocator, as the real engine takes it.
    void* strip = job->alloc && job->free ? job->alloc(job->width * psBytesPerPixel(job->type), job->user) : nullptr;
    for (int i = 0; i < s.progressReports; ++i) {
        if (pause.count() > 0)
            std::this_thread::sleep_for(pause);
        // A progress answer of 0 cancels the run: the strip is released and no output is written.
        if (job->progress && job->progress(i * 10000 / std::max(1, s.progressReports), 10000, job->user) == 0) {
            if (strip)
                job->free(strip, job->user);
            return OV_RESULT_CANCELLED;
        }
    }
    // Only a chosen result of done writes the inversion; any other result leaves dst as it was.
    if (result == OV_RESULT_DONE)
        invert(*job);
    // OV_FAKE_ENGINE_OVERRUN=1: writes the byte behind the 64 bytes that follow the last row, as
    // an engine that runs past its output would (the guard bytes of the host's image segment).
    if (const char* overrun = std::getenv("OV_FAKE_ENGINE_OVERRUN"); overrun && *overrun == '1')
        job->dst[std::ptrdiff_t(job->height) * job->dstRowBytes + 64] = 0;
    if (strip)
        job->free(strip, job->user);
    return result;
}
#endif

OV_EXPORT int32_t PSImage2QImage(const PSImage* image, uint8_t* dst, int32_t dstRowBytes, int32_t dstWidth,
                                 int32_t dstHeight, float scale)
{
    // Scales within 0.01 of 1 are treated as exactly 1.
    const bool resize = scale > 1.01 || scale < 0.99;
    const float factor = resize ? scale : 1.0f;
    // The output is clamped to the destination; for example, an image 3 wide at scale 2 gives 6
    // columns, and column 5 reads source column int(5 / 2) = 2.
    const int width = std::min<int>(dstWidth, int(std::floor(image->width * factor)));
    const int height = std::min<int>(dstHeight, int(std::floor(image->height * factor)));
    const int bytes = psBytesPerPixel(image->type);
    // 1 for 8-bit samples and 2 for 16-bit ones.
    const int sampleBytes = psBytesPerPixel(image->type) / 3;
    for (int y = 0; y < height; ++y) {
        const int sy = std::min(image->height - 1, int(y / factor));
        const std::uint8_t* row = image->pixels + std::ptrdiff_t(sy) * image->rowBytes;
        std::uint8_t* out = dst + std::ptrdiff_t(y) * dstRowBytes;
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* pixel = row + std::ptrdiff_t(std::min(image->width - 1, int(x / factor))) * bytes;
            // Output pixels are B, G, R, 255, each sample reduced to 8 bits by to8.
            out[4 * x + 0] = to8(pixel + 2 * sampleBytes, image->type);
            out[4 * x + 1] = to8(pixel + sampleBytes, image->type);
            out[4 * x + 2] = to8(pixel, image->type);
            out[4 * x + 3] = 255;
        }
    }
    return 1;
}

#ifndef OV_FAKE_WITHOUT_CONVERSION
OV_EXPORT int32_t PSImageICC2QImage(const IccProfilePair* profiles, const PSImage* image, uint8_t* dst,
                                    int32_t dstRowBytes, int32_t dstWidth, int32_t dstHeight, float scale)
{
    FakeEngineState& s = state();
    FakeConversionCall call{*image,
                            profiles->srcProfile != nullptr,
                            profiles->srcProfileSize,
                            profiles->dstProfile != nullptr,
                            profiles->dstProfileSize,
                            {},
                            dstRowBytes,
                            dstWidth,
                            dstHeight,
                            scale};
    // The profile bytes are copied only when the pointer is set and the size is positive; the
    // sizes are recorded either way.
    if (profiles->dstProfile && profiles->dstProfileSize > 0)
        call.displayProfile.assign(profiles->dstProfile, profiles->dstProfile + profiles->dstProfileSize);
    s.conversionCalls.push_back(std::move(call));
    // Any chosen result other than 1 returns before dst is written.
    if (s.conversionResult != 1)
        return s.conversionResult;
    return PSImage2QImage(image, dst, dstRowBytes, dstWidth, dstHeight, scale);
}
#endif

}  // extern "C"
