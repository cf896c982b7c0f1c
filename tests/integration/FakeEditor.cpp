// A stand-in for the editor program in tests, installed as ovbrevinor3_x64 in a
// test's install folder. It follows the editor's host mode: opens the parameter
// segment and takes its lock, opens the image segment and takes its lock, checks the
// guard bytes, opens the profile segment; then answers as the scenario says, the
// rows and parameters first and the status last.
//
// OV_FAKE_EDITOR picks the scenario (default ok):
//   ok            inverts the samples, sets BVSZ to 37.5, status 0
//   cancel        status 1
//   error:<text>  errorText <text>, status 2
//   no-nul-error  errorText filled to its last byte without a NUL, status 2
//   status:<n>    status n
//   nostatus      exits without a status
//   hang:<ms>     waits ms milliseconds, then exits without a status
//   stomp-guard   inverts the samples, overwrites a guard byte, finds it and fails
//                 as the editor does after processing
// OV_FAKE_EDITOR_REPORT names a file that receives what it saw, one "key value" a line,
// written before it answers.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "ovbridge/ParamsTable.h"
#include "ovbridge/RunRecord.h"
#include "ovbridge/SharedMemSegment.h"

namespace {

using Params = SharedMemSegment<ShMemParams>;
using Bytes = SharedMemSegment<std::uint8_t>;

class Report {
public:
    template <class T>
    void add(const std::string& key, const T& value)
    {
        text_ << key << ' ' << value << '\n';
    }
    // Written whole under its final name, so a reader never sees half of it.
    void write() const
    {
        const char* path = std::getenv("OV_FAKE_EDITOR_REPORT");
        if (!path || !*path)
            return;
        const std::string temp = std::string(path) + ".part";
        {
            std::ofstream out(temp, std::ios::trunc);
            out << text_.str();
        }
        std::rename(temp.c_str(), path);
    }

private:
    std::ostringstream text_;
};

template <class Segment>
void lockWaiting(Segment& segment)
{
    while (segment.lockSharedMem() != 0) {}
}

std::string hex(const std::uint8_t* bytes, std::size_t n)
{
    static const char digits[] = "0123456789abcdef";
    std::string s;
    for (std::size_t i = 0; i < n; ++i) {
        s += digits[bytes[i] >> 4];
        s += digits[bytes[i] & 15];
    }
    return s.empty() ? "-" : s;
}

bool fillerIntact(const ShMemParams& r, const std::uint8_t* rows)
{
    const std::size_t pixelBytes = std::size_t(r.width) * std::size_t(ov::bytesPerPixel(r.imageType));
    for (std::int32_t y = 0; y < r.height; ++y)
        for (std::size_t i = pixelBytes; i < std::size_t(r.rowBytes); ++i)
            if (rows[std::size_t(y) * std::size_t(r.rowBytes) + i] != 0xFF)
                return false;
    return true;
}

bool allZero(const std::uint8_t* bytes, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        if (bytes[i])
            return false;
    return true;
}

void invert(const ShMemParams& r, std::uint8_t* rows)
{
    for (std::int32_t y = 0; y < r.height; ++y) {
        std::uint8_t* row = rows + std::size_t(y) * std::size_t(r.rowBytes);
        if (r.imageType == IMAGE_TYPE_RGB8) {
            for (std::int32_t i = 0; i < r.width * 3; ++i)
                row[i] = std::uint8_t(255 - row[i]);
            continue;
        }
        for (std::int32_t i = 0; i < r.width * 3; ++i) {
            std::uint16_t v;
            std::memcpy(&v, row + 2 * i, 2);
            v = std::uint16_t(32768 - std::min<std::uint16_t>(v, 32768));
            std::memcpy(row + 2 * i, &v, 2);
        }
    }
}

// What the editor got from the host's process besides the environment.
void describeProcess(Report& report)
{
    int inherited = 0;
    for (int fd = 3; fd < 1024; ++fd)
        if (::fcntl(fd, F_GETFD) != -1)
            ++inherited;
    report.add("inheritedFds", inherited);
    struct sigaction pipe {};
    ::sigaction(SIGPIPE, nullptr, &pipe);
    report.add("sigpipeDefault", int(pipe.sa_handler == SIG_DFL));
    sigset_t mask;
    ::sigprocmask(SIG_SETMASK, nullptr, &mask);
    report.add("sigusr1Blocked", ::sigismember(&mask, SIGUSR1));
}

void describe(Report& report, const ShMemParams& r, const Bytes& image, const Bytes& profile)
{
    report.add("showUI", int(r.showUI));
    report.add("width", r.width);
    report.add("height", r.height);
    report.add("rowBytes", r.rowBytes);
    report.add("imageType", r.imageType);
    report.add("iccSize", r.iccSize);
    report.add("profileCount", profile.count());
    const bool fits = ov::runRecordFits(r, image.count(), profile.count());
    report.add("recordFits", int(fits));
    if (!fits)
        return;
    report.add("icc", hex(profile.getShmData(), std::size_t(r.iccSize)));
    const std::size_t padding = profile.count() - std::size_t(r.iccSize);
    report.add("iccPaddingZero", int(allZero(profile.getShmData() + r.iccSize, padding)));
    report.add("fillerIntact", int(fillerIntact(r, image.getShmData())));
    for (const ov::ParamDef& entry : ov::kParamTable) {
        char value[40];
        std::snprintf(value, sizeof value, "%.17g", ov::paramValue(r.params, entry));
        report.add(std::string("param.") + entry.code, value);
    }
}

int answer(const std::string& scenario, ShMemParams& r, Bytes& image, Params& params)
{
    if (scenario == "nostatus")
        return 0;
    if (scenario.starts_with("hang:")) {
        std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(scenario.c_str() + 5)));
        return 0;
    }

    std::uint8_t status = STATUS_OK;
    if (scenario == "ok" || scenario == "stomp-guard") {
        invert(r, image.getShmData());
        if (scenario == "stomp-guard")
            image.guardBytes()[3] = 0;
        if (!image.guardBytesIntact()) {
            ov::setErrorText(r, "IPC memory verify fail after processing");
            status = STATUS_ERROR;
        }
    } else if (scenario == "cancel") {
        status = STATUS_CANCELLED;
    } else if (scenario.starts_with("error:")) {
        ov::setErrorText(r, scenario.substr(6));
        status = STATUS_ERROR;
    } else if (scenario == "no-nul-error") {
        std::memset(r.errorText, 'x', sizeof r.errorText);
        status = STATUS_ERROR;
    } else if (scenario.starts_with("status:")) {
        status = std::uint8_t(std::atoi(scenario.c_str() + 7));
    }
    image.unlockSharedMem();
    if (status == STATUS_OK)
        r.params.BVSZ = 37.5;
    ov::publishOutStatus(r, status);
    params.unlockSharedMem();
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const char* chosen = std::getenv("OV_FAKE_EDITOR");
    const std::string scenario = chosen && *chosen ? chosen : "ok";
    Report report;
    describeProcess(report);
    report.add("pid", ::getpid());
    report.add("argc", argc);
    report.add("argv0", argv[0]);
    report.add("cwd", std::filesystem::current_path().string());

    const ov::ShmRunQualifier run = ov::ShmRunQualifier::fromEnvironment();
    try {
        Params params(ov::kParamSegmentName, run);
        lockWaiting(params);
        Bytes image(ov::kImageSegmentName, run);
        lockWaiting(image);
        ShMemParams& r = *params.getShmData();
        report.add("guardIntact", int(image.guardBytesIntact()));
        if (!image.guardBytesIntact()) {
            report.write();
            ov::setErrorText(r, "IPC memory verify fail");
            ov::publishOutStatus(r, STATUS_ERROR);
            return -1;
        }
        Bytes profile(ov::kProfileSegmentName, run);
        describe(report, r, image, profile);
        report.write();
        return answer(scenario, r, image, params);
    } catch (int code) {
        report.add("openError", code);
        report.write();
        return -1;
    }
}
