// Our test host: the host side of the filter plug-in interface over a HostDocument.
//
// It keeps the filter record, the two plug-in handles, the scripting descriptor and
// the ICC profile handle, serves pixels through advanceState (with host rows wider
// than the pixels, so stride faults show), offers the basic and file-list suites and
// the host UI, and records what the plug-in did. One TestHost exists at a time: the
// host's procedures carry no context.
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "hostapi/HostApi.h"
#include "hostapi/MemoryDescriptor.h"
#include "ovbridge/PiParam.h"
#include "testhost/HostDocument.h"
#include "testhost/PluginModule.h"

namespace ovhost {

// advanceState's answer to an injected failure, and to a request it cannot serve.
constexpr OSErr kAdvanceStateFailure = -36;  // ioErr
constexpr OSErr kBadRequest = -50;           // paramErr

// The bytes behind each served row's pixels.
constexpr std::size_t kRowPadding = 8;
constexpr std::uint8_t kPaddingByte = 0xA5;

struct HostConfig {
    std::int16_t imageMode = plugInModeRGBColor;
    VRect filterRect{};       // inside the document
    bool bigDocument = true;  // offer 32-bit coordinates
    bool supportsPadding = true;
    bool samplingSupport = true;
    bool canUseICCProfiles = true;
    std::vector<char> iccProfile;  // empty: the document has none
    std::int32_t maxSpace = 1000000;
    int failAdvanceStateAt = 0;          // the 1-based advanceState call that fails; 0 none
    bool failNewHandle = false;          // the host's new-handle call gives none
    bool throwFromHost = false;          // advanceState and new-handle throw, as a broken host might
    std::int32_t rowBytesShortfall = 0;  // reported row bytes this much below the pixels' (a faulty host)
    bool basicSuite = true;
    bool fileListSuite = true;
    bool hostUi = true;
    bool aboutClicksLink = false;
    std::function<int(int tick)> waitKey;  // the key of each wait tick (kWaitTick*); none when empty
    bool echoMessages = false;             // message boxes also go to standard error
    // Requests of all the document's planes are served as pointers into its rows (their
    // stride) instead of padded copies, as a host with the image in memory does: the
    // plug-in reads the document and writes its output into it at once, so output that a
    // failed call wrote stays.
    bool serveInPlace = false;
};

struct MessageBox {
    std::string title;
    std::string text;
    bool operator==(const MessageBox&) const = default;
    friend std::ostream& operator<<(std::ostream& os, const MessageBox& box)
    {
        return os << box.title << ": " << box.text;
    }
};

class TestHost {
public:
    // document may be null for calls that touch no pixels.
    TestHost(const PluginModule& module, HostDocument* document, HostConfig config);
    ~TestHost();
    TestHost(const TestHost&) = delete;
    TestHost& operator=(const TestHost&) = delete;

    // One call of the entry point; the result. Output served during Start or Continue
    // is committed into the document when the call succeeds.
    OSErr call(std::int16_t selector);

    // [About] -> Parameters -> Prepare -> Start -> Continue while a rectangle is asked
    // for (at most 100 times) -> Finish, stopping at the first error.
    OSErr runInteractive(bool withAbout = false);
    // Prepare -> Start -> Continue* -> Finish with the action's descriptor (taken over).
    OSErr replay(Handle descriptor, std::int16_t playInfo);

    // ---- the host's state ----
    HostConfig& config() { return config_; }
    FilterRecord& record() { return record_; }
    std::intptr_t& dataSlot() { return dataSlot_; }
    PIDescriptorParameters& descriptorParameters() { return descParams_; }
    void setDescriptor(Handle descriptor, std::int16_t playInfo);
    std::vector<DescriptorItem> descriptor() const;
    // The parameters handle's block (the defaults' layout), when the handle exists.
    bool parameters(piParam& params) const;
    void setParameters(const piParam& params);
    bool handleLocked(Handle h) const;

    // ---- what the plug-in did ----
    const std::vector<MessageBox>& messageBoxes() const { return boxes_; }
    const std::vector<std::string>& browsedUrls() const { return urls_; }
    int suitesAcquired() const { return acquired_; }
    int suitesReleased() const { return released_; }
    int advanceStateCalls() const { return advanceCalls_; }
    int nullDisposals() const { return nullDisposals_; }
    std::int16_t lastInputPadding() const { return lastInputPadding_; }
    Fixed lastInputRate() const { return lastInputRate_; }
    // Whether the last call asked for any rectangle.
    bool rectanglesRequested() const;

private:
    friend struct HostProcs;

    // Prepare -> Start -> Continue while a rectangle is asked for -> Finish.
    OSErr prepareAndRun();
    OSErr advanceState();
    void browseUrl(const char* url);
    VRect requested(Rect16 FilterRecord::*narrow, VRect BigDocumentData::*wide) const;
    bool servable(const VRect& r, std::int16_t lo, std::int16_t hi) const;
    void serve(const VRect& r, std::int16_t lo, std::int16_t hi, std::vector<std::uint8_t>& buffer,
               std::int32_t& rowBytes) const;
    // The document's rows of r when the request can be served in place; null otherwise.
    std::uint8_t* inPlace(const VRect& r, std::int16_t lo, std::int16_t hi) const;
    void commitOutput();
    void discardOutput() { pendingOut_ = {}; }

    const PluginModule& module_;
    HostDocument* document_;
    HostConfig config_;

    FilterRecord record_{};
    BigDocumentData bigDocument_{};
    PlatformData platform_{};
    PIDescriptorParameters descParams_{};
    SPBasicSuite basic_{};
    OvHostUi ui_{};
    AboutRecord about_{};
    HandleProcs handleProcs_{};
    std::intptr_t dataSlot_ = 0;

    std::vector<std::uint8_t> inBuffer_;
    std::vector<std::uint8_t> outBuffer_;
    struct PendingOutput {
        VRect rect{};
        std::int16_t lo = 0, hi = -1;
    } pendingOut_;

    std::vector<MessageBox> boxes_;
    std::vector<std::string> urls_;
    std::vector<Handle> lockedHandles_;
    int acquired_ = 0;
    int released_ = 0;
    int advanceCalls_ = 0;
    int waitTicks_ = 0;
    int nullDisposals_ = 0;
    std::int16_t lastInputPadding_ = 0;
    Fixed lastInputRate_ = 0;
};

}  // namespace ovhost
