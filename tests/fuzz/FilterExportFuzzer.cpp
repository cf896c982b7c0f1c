// ovBrevinorRGB2 on fuzzed jobs: sizes of 1 to 64 pixels a side and a few sizes of several
// tiles, pixel type, decimation, row strides, the allocator's answers, a cancel, the thread
// count, and the 18 values either raw or through the editor's mapping of the 20 parameters.
// Each buffer is allocated to exactly the size the job gives, so that any access beyond it is
// caught. For every job:
//   - the source is unchanged, and the destination's row padding too;
//   - every block the allocator callback gave is freed exactly once, and every callback runs on
//     the calling thread;
//   - progress counts up to at most its total of 10000 and is never called after a cancel;
//   - a refused job (result -3 or -1) or a cancel before the first tile leaves the destination
//     as it was;
//   - 16-bit output is never above 32768;
//   - with one and with two threads the result and the output are the same.
#include <omp.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

#include "FuzzCheck.h"
#include "ovbridge/ParamsTable.h"
#include "ovibrevinor30.h"
#include "parammap/EngineValues.h"

namespace {

constexpr std::uint8_t kPadding = 0xA7;
constexpr std::uint8_t kUntouched = 0x5A;  // 0x5A5A is a valid 16-bit sample

// Sizes of more than one tile (the largest tile is 1280 pixels on its longer side), kept thin
// so that a run stays cheap.
constexpr struct {
    int width, height;
} kTiledSizes[] = {{1300, 3}, {3, 1300}, {1290, 9}, {2600, 2}};

// The header's bytes per pixel; a code without a pixel size gets rows as wide as the widest type.
int bytesPerPixel(std::int32_t type)
{
    const std::int32_t bytes = psBytesPerPixel(type);
    return bytes > 0 ? bytes : 8;
}

// What the callbacks saw during one call.
struct CallbackLog {
    std::thread::id caller;
    std::vector<bool> allocAnswers;  // per alloc call: true gives a block, false null
    std::size_t allocCalls = 0;
    std::map<void*, std::int32_t> liveBlocks;
    int cancelAt = -1;  // the progress call that cancels, or -1
    int progressCalls = 0;
    std::int32_t lastDone = 0;
    bool cancelled = false;
};

void* allocBlock(std::int32_t size, void* user)
{
    auto& log = *static_cast<CallbackLog*>(user);
    OV_FUZZ_CHECK(std::this_thread::get_id() == log.caller);
    OV_FUZZ_CHECK(size > 0);
    const bool give = log.allocAnswers.empty() || log.allocAnswers[log.allocCalls % log.allocAnswers.size()];
    ++log.allocCalls;
    if (!give)
        return nullptr;
    void* block = std::malloc(std::size_t(size));
    OV_FUZZ_CHECK(block != nullptr);
    log.liveBlocks[block] = size;
    return block;
}

void freeBlock(void* block, void* user)
{
    auto& log = *static_cast<CallbackLog*>(user);
    OV_FUZZ_CHECK(std::this_thread::get_id() == log.caller);
    OV_FUZZ_CHECK(log.liveBlocks.erase(block) == 1);
    std::free(block);
}

std::int32_t progress(std::int32_t done, std::int32_t total, void* user)
{
    auto& log = *static_cast<CallbackLog*>(user);
    OV_FUZZ_CHECK(std::this_thread::get_id() == log.caller);
    OV_FUZZ_CHECK(!log.cancelled);
    OV_FUZZ_CHECK(total == 10000);
    OV_FUZZ_CHECK(done > log.lastDone && done <= total);
    log.lastDone = done;
    if (log.progressCalls++ == log.cancelAt) {
        log.cancelled = true;
        return 0;
    }
    return 1;
}

struct Job {
    std::int32_t type = PS_RGB8;
    int width = 1;
    int height = 1;
    int dec = 1;
    int srcPadding = 0;
    int dstPadding = 0;
    bool callbacks = true;
    std::vector<bool> allocAnswers;
    int cancelAt = -1;
    OvFilterValues values{};

    int rowLength() const { return width * bytesPerPixel(type); }
    int srcRowBytes() const { return rowLength() + srcPadding; }
    int dstRowBytes() const { return rowLength() + dstPadding; }
};

struct Run {
    std::int32_t result = 0;
    std::vector<std::uint8_t> dst;
};

OvFilterValues rawValues(FuzzedDataProvider& in)
{
    auto real = [&in] {
        std::uint32_t bits = in.ConsumeIntegral<std::uint32_t>();
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    };
    OvFilterValues v{};
    v.colorSpace = in.ConsumeIntegral<std::int32_t>();
    v.featureBoost = real();
    v.smoothArea = real();
    v.contrast = real();
    v.brightness = real();
    v.saturation = real();
    v.saturationBoostInv = real();
    v.detailStrength = real();
    v.detailBoostInv = real();
    v.detailArea = real();
    v.smallDetailArea = real();
    v.weakDetail = real();
    v.edgeFlags = in.ConsumeIntegral<std::int32_t>();
    v.edgeSmoothArea = real();
    v.edgeStrength = real();
    v.weakEdgeLevel = in.ConsumeIntegral<std::int32_t>();
    v.smallEdgeLength = real();
    v.edgeFatten = real();
    return v;
}

// The 20 parameters as a host, a preset or the editor may hold them: any finite value.
piParam fuzzedParams(FuzzedDataProvider& in)
{
    piParam p = ov::defaultParams();
    for (const ov::ParamDef& entry : ov::kParamTable) {
        if (entry.isInt())
            p.*entry.intField = in.ConsumeIntegral<std::int32_t>();
        else
            p.*entry.realField = in.ConsumeFloatingPoint<double>();
    }
    return p;
}

// The fattening costs the square of its radius per pixel: lengths beyond kMaxFatten (radius 30;
// radius 4 for the sizes of several tiles) are folded back below it so that a run stays cheap.
// Not-a-number stays as it is.
float cheapFatten(float edgeFatten, bool large)
{
    const float kMaxFatten = large ? 3.0f : 20.0f;
    if (std::isinf(edgeFatten))
        return std::copysign(kMaxFatten, edgeFatten);
    return std::fabs(edgeFatten) > kMaxFatten ? std::fmod(edgeFatten, kMaxFatten) : edgeFatten;
}

Job fuzzedJob(FuzzedDataProvider& in)
{
    Job job;
    const std::uint8_t kind = in.ConsumeIntegral<std::uint8_t>();
    if (kind < 200)
        job.type = kind % 2 ? PS_RGB16 : PS_RGB8;
    else if (kind < 250)
        job.type = in.PickValueInArray<std::int32_t>({PS_XRGB8, PS_XRGB16, PS_GRAY8, PS_GRAY16, 0, 2, 4, 9, -1});
    else
        job.type = in.ConsumeIntegral<std::int32_t>();
    if (in.ConsumeIntegralInRange(0, 31) == 0) {
        const auto size = in.PickValueInArray(kTiledSizes);
        job.width = size.width;
        job.height = size.height;
    } else {
        job.width = in.ConsumeIntegralInRange(1, 64);
        job.height = in.ConsumeIntegralInRange(1, 64);
    }
    job.dec = in.ConsumeIntegralInRange(1, 8);
    job.srcPadding = in.ConsumeIntegralInRange(0, 40);
    job.dstPadding = in.ConsumeIntegralInRange(0, 40);
    job.callbacks = in.ConsumeBool();
    for (int i = in.ConsumeIntegralInRange(0, 4); i > 0; --i)
        job.allocAnswers.push_back(in.ConsumeBool());
    job.cancelAt = in.ConsumeIntegralInRange(-1, 3);
    if (in.ConsumeBool()) {
        job.values = rawValues(in);
    } else {
        const int lmax = std::max(job.width, job.height) * job.dec;
        job.values = mapParams(fuzzedParams(in), lmax);
    }
    job.values.edgeFatten = cheapFatten(job.values.edgeFatten, job.width > 64 || job.height > 64);
    return job;
}

// The source rows: the input's remaining bytes repeated, 16-bit samples in 0 ... 32768.
std::vector<std::uint8_t> sourceRows(const Job& job, const std::vector<std::uint8_t>& pixels)
{
    std::vector<std::uint8_t> src(std::size_t(job.srcRowBytes()) * std::size_t(job.height), kPadding);
    const bool wide = job.type == PS_RGB16 || job.type == PS_XRGB16 || job.type == PS_GRAY16;
    std::size_t next = 0;
    auto take = [&] { return pixels.empty() ? std::uint8_t(next++ * 37) : pixels[next++ % pixels.size()]; };
    for (int y = 0; y < job.height; ++y) {
        std::uint8_t* row = src.data() + std::size_t(y) * std::size_t(job.srcRowBytes());
        if (!wide) {
            for (int i = 0; i < job.rowLength(); ++i)
                row[i] = take();
            continue;
        }
        for (int i = 0; i < job.rowLength() / 2; ++i) {
            const std::uint16_t s = std::uint16_t((take() | take() << 8) % 32769);
            std::memcpy(row + 2 * i, &s, 2);
        }
    }
    return src;
}

Run filter(const Job& job, const std::vector<std::uint8_t>& src, int threads)
{
    omp_set_num_threads(threads);
    // Exactly the sizes the job gives: the source is a copy on the heap of its own.
    std::vector<std::uint8_t> srcCopy(src);
    Run run;
    run.dst.assign(std::size_t(job.dstRowBytes()) * std::size_t(job.height), kUntouched);
    for (int y = 0; y < job.height; ++y)
        std::fill_n(run.dst.data() + std::size_t(y) * std::size_t(job.dstRowBytes()) + job.rowLength(), job.dstPadding,
                    kPadding);
    const std::vector<std::uint8_t> before = run.dst;

    CallbackLog log;
    log.caller = std::this_thread::get_id();
    log.allocAnswers = job.allocAnswers;
    log.cancelAt = job.cancelAt;
    PSFilterJob record{job.type,
                       srcCopy.data(),
                       job.srcRowBytes(),
                       run.dst.data(),
                       job.dstRowBytes(),
                       job.width,
                       job.height,
                       job.dec,
                       job.callbacks ? allocBlock : nullptr,
                       job.callbacks ? freeBlock : nullptr,
                       job.callbacks ? progress : nullptr,
                       &log};
    run.result = callFilterExport(ovBrevinorRGB2, &record, job.values);

    OV_FUZZ_CHECK(run.result == OV_RESULT_DONE || run.result == OV_RESULT_CANCELLED ||
                  run.result == OV_RESULT_NO_TILE || run.result == OV_RESULT_BAD_JOB ||
                  run.result == OV_RESULT_NO_WORK_BUFFER || run.result == OV_RESULT_AREA_FILTER_FAILED ||
                  run.result == OV_RESULT_FAILURE);
    OV_FUZZ_CHECK(srcCopy == src);
    OV_FUZZ_CHECK(log.liveBlocks.empty());
    OV_FUZZ_CHECK((run.result == OV_RESULT_CANCELLED) == log.cancelled);
    const bool known = job.type == PS_RGB8 || job.type == PS_RGB16;
    if (!known) {
        OV_FUZZ_CHECK(run.result == OV_RESULT_NO_TILE);
        OV_FUZZ_CHECK(log.progressCalls == 0);
    }
    if (run.result == OV_RESULT_NO_TILE || run.result == OV_RESULT_BAD_JOB ||
        (run.result == OV_RESULT_CANCELLED && log.progressCalls == 1))
        OV_FUZZ_CHECK(run.dst == before);
    for (int y = 0; y < job.height; ++y) {
        const std::uint8_t* row = run.dst.data() + std::size_t(y) * std::size_t(job.dstRowBytes());
        for (int i = job.rowLength(); i < job.dstRowBytes(); ++i)
            OV_FUZZ_CHECK(row[i] == kPadding);
        if (job.type != PS_RGB16)
            continue;
        for (int i = 0; i < job.rowLength() / 2; ++i) {
            std::uint16_t s;
            std::memcpy(&s, row + 2 * i, 2);
            OV_FUZZ_CHECK(s <= 32768);
        }
    }
    return run;
}

std::string describe(const Job& job)
{
    const OvFilterValues& v = job.values;
    char text[640];
    std::snprintf(text, sizeof text,
                  "type %d, %d x %d, dec %d, padding %d / %d, callbacks %d, cancel at %d; values %d %g %g %g %g %g "
                  "%g %g %g %g %g %g %d %g %g %d %g %g",
                  job.type, job.width, job.height, job.dec, job.srcPadding, job.dstPadding, int(job.callbacks),
                  job.cancelAt, v.colorSpace, double(v.featureBoost), double(v.smoothArea), double(v.contrast),
                  double(v.brightness), double(v.saturation), double(v.saturationBoostInv), double(v.detailStrength),
                  double(v.detailBoostInv), double(v.detailArea), double(v.smallDetailArea), double(v.weakDetail),
                  v.edgeFlags, double(v.edgeSmoothArea), double(v.edgeStrength), v.weakEdgeLevel,
                  double(v.smallEdgeLength), double(v.edgeFatten));
    return text;
}

}  // namespace

// Idle OpenMP workers sleep at once instead of spinning: the runs are short and the machine is
// shared with other fuzzers and builds.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("KMP_BLOCKTIME", "0", 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    const Job job = fuzzedJob(in);
    const bool twoThreadsFirst = in.ConsumeBool();
    const std::vector<std::uint8_t> src = sourceRows(job, in.ConsumeRemainingBytes<std::uint8_t>());

    ov::fuzzCase() = describe(job);
    if (std::getenv("OV_FUZZ_SHOW_CASE"))
        std::fprintf(stderr, "%s\n", ov::fuzzCase().c_str());
    const Run first = filter(job, src, twoThreadsFirst ? 2 : 1);
    if (job.width <= 64 && job.height <= 64) {
        const Run second = filter(job, src, twoThreadsFirst ? 1 : 2);
        OV_FUZZ_CHECK(second.result == first.result);
        OV_FUZZ_CHECK(second.dst == first.dst);
    }
    return 0;
}
