// Host runs of the editor program: a host's three segments made here as the plug-in module makes
// them, the editor (the real program, or the test driver whose fatal-error boxes print FATAL lines)
// started on them with the fake engine, and its answer read back: OutStatus, errorText, the
// parameters, the rows, the guard bytes, the exit status and the FATAL lines.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "EditorProgramStage.h"
#include "HostSegments.h"
#include "ovbridge/RunRecord.h"

namespace {

using ovtest::EditorProgram;
using ovtest::EditorProgramStage;
using ovtest::EngineLibrary;
using ovtest::HostSegments;
using ovtest::kWidth;
using ovtest::ProgramRun;

// The host's message text of a run that ran out of memory.
constexpr char kOutOfMemoryText[] =
    "unknown throw from GUI: out of memory, the image is too large for the memory available";

enum class Rows { Inverted, Untouched };

struct HostCase {
    const char* name;
    EditorProgram program;
    std::int32_t imageType;
    std::uint8_t showUI;
    const char* window;        // OV_TESTDRIVE_WINDOW, or null
    const char* engineResult;  // OV_FAKE_ENGINE_RESULT for every call, or null
    const char* resultAtOk;    // OV_TESTDRIVE_RESULT_AT_OK, or null
    bool overrunAtOk;          // the fake engine writes past the rows into the guard bytes
    bool guardBrokenBefore;    // a guard byte is overwritten before the editor starts
    bool rowBytesTooSmall;     // the record's rowBytes is one byte short of a row
    std::uint8_t status;
    const char* errorText;
    const char* fatal;  // what the one FATAL line holds, or null for none
    int exitStatus;
    Rows rows;
    bool guardIntact;
};

std::ostream& operator<<(std::ostream& out, const HostCase& c) { return out << c.name; }

// clang-format off
const HostCase kHostCases[] = {
    {"replay8", EditorProgram::TestDrive, IMAGE_TYPE_RGB8, 0, nullptr, nullptr, nullptr, false, false, false,
     STATUS_OK, "", nullptr, 0, Rows::Inverted, true},
    {"replay16", EditorProgram::TestDrive, IMAGE_TYPE_RGB16, 0, nullptr, nullptr, nullptr, false, false, false,
     STATUS_OK, "", nullptr, 0, Rows::Inverted, true},
    {"realProgramReplay8", EditorProgram::Real, IMAGE_TYPE_RGB8, 0, nullptr, nullptr, nullptr, false, false, false,
     STATUS_OK, "", nullptr, 0, Rows::Inverted, true},
    {"windowOk16", EditorProgram::TestDrive, IMAGE_TYPE_RGB16, 1, "ok", nullptr, nullptr, false, false, false,
     STATUS_OK, "", nullptr, 0, Rows::Inverted, true},
    {"windowCancel", EditorProgram::TestDrive, IMAGE_TYPE_RGB8, 1, "cancel", nullptr, nullptr, false, false, false,
     STATUS_CANCELLED, "", nullptr, 0, Rows::Untouched, true},
    {"unsupportedType", EditorProgram::TestDrive, 3, 0, nullptr, nullptr, nullptr, false, false, false,
     STATUS_ERROR, "Unsupported image type", "Error Code: 2006 | 3", 255, Rows::Untouched, true},
    {"guardBrokenBeforeStart", EditorProgram::TestDrive, IMAGE_TYPE_RGB8, 0, nullptr, nullptr, nullptr, false, true,
     false, STATUS_ERROR, "IPC memory verify fail", "Error Code: 2005", 255, Rows::Untouched, false},
    {"guardBrokenByEngineAtOk", EditorProgram::TestDrive, IMAGE_TYPE_RGB8, 1, "ok-overrun", nullptr, nullptr, true,
     false, false, STATUS_ERROR, "IPC memory verify fail after processing", "Error Code: 2005", 255,
     Rows::Inverted, false},
    {"engineFailsAtOkReplay", EditorProgram::TestDrive, IMAGE_TYPE_RGB8, 0, nullptr, "-4", nullptr, false, false,
     false, STATUS_ERROR, "unknown error from GUI", nullptr, 0, Rows::Untouched, true},
    {"engineFailsAtOkWindow", EditorProgram::TestDrive, IMAGE_TYPE_RGB16, 1, "ok", nullptr, "-4", false, false,
     false, STATUS_ERROR, "unknown error from GUI", nullptr, 0, Rows::Untouched, true},
    {"engineFailsInPreview", EditorProgram::TestDrive, IMAGE_TYPE_RGB8, 1, "ok", "-4", nullptr, false, false, false,
     STATUS_ERROR, "Proc Engine Error", "Error Code: 996", 255, Rows::Untouched, true},
    {"outOfMemoryInWindow", EditorProgram::TestDrive, IMAGE_TYPE_RGB8, 1, "out-of-memory", nullptr, nullptr, false,
     false, false, STATUS_ERROR, kOutOfMemoryText,
     "Unknown Exception from GUI - Error Code: 2007 | The image is too large for the memory available.", 255,
     Rows::Untouched, true},
    {"recordFailsChecks", EditorProgram::TestDrive, IMAGE_TYPE_RGB8, 0, nullptr, nullptr, nullptr, false, false,
     true, STATUS_ERROR, "IPC record invalid", "Error Code: 2005 | IPC record invalid", 255, Rows::Untouched, true},
};
// clang-format on

class HostRunTest : public ::testing::TestWithParam<HostCase> {};

TEST_P(HostRunTest, AnswersInTheRunRecord)
{
    const HostCase& c = GetParam();
    EditorProgramStage stage(c.program, EngineLibrary::Fake);
    HostSegments host(c.imageType, c.showUI);
    stage.env().set(ov::kShmRunVariable, host.run().text());
    if (c.window)
        stage.env().set("OV_TESTDRIVE_WINDOW", c.window);
    if (c.engineResult)
        stage.env().set("OV_FAKE_ENGINE_RESULT", c.engineResult);
    if (c.resultAtOk)
        stage.env().set("OV_TESTDRIVE_RESULT_AT_OK", c.resultAtOk);
    if (c.guardBrokenBefore)
        host.image().guardBytes()[5] = 0;
    if (c.rowBytesTooSmall)
        host.record().rowBytes = kWidth * 3 - 1;
    const piParam hostParams = host.record().params;

    const ProgramRun run = stage.run();

    EXPECT_EQ(ov::readOutStatus(host.record()), c.status);
    EXPECT_EQ(ov::errorTextOf(host.record()), c.errorText);
    EXPECT_EQ(std::memcmp(&host.record().params, &hostParams, sizeof hostParams), 0) << "parameters changed";
    if (c.rows == Rows::Inverted)
        EXPECT_TRUE(host.rowsInverted());
    else
        EXPECT_TRUE(host.rowsUntouched());
    EXPECT_EQ(host.image().guardBytesIntact(), c.guardIntact);
    EXPECT_EQ(run.exitStatus, c.exitStatus) << run.out << run.err;
    const std::vector<std::string> fatal = run.fatalLines();
    if (c.fatal) {
        ASSERT_EQ(fatal.size(), 1u) << run.out;
        EXPECT_NE(fatal[0].find(c.fatal), std::string::npos) << fatal[0];
    } else {
        EXPECT_TRUE(fatal.empty()) << run.out;
    }
    // The editor has released both locks: the host takes them at the first attempt.
    EXPECT_EQ(host.image().lockSharedMem(), 0);
    EXPECT_EQ(host.image().unlockSharedMem(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, HostRunTest, ::testing::ValuesIn(kHostCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Running out of memory keeps the box of an unexpected failure and its code, with the reason as its
// detail in the user's language; the host's message says it too, in English for every locale.
TEST(HostRunOutOfMemory, SaysWhyInTheUsersLanguage)
{
    const std::pair<const char*, std::string> locales[] = {
        {"C.UTF-8", "FATAL Unknown Exception from GUI - Error Code: 2007 | The image is too large for the memory "
                    "available."},
        {"ja_JP.UTF-8", "FATAL GUI で不明な例外が発生しました - Error Code: 2007 | "
                        "画像が大きすぎて、使用できるメモリに収まりません。"}};
    for (const auto& [locale, fatalLine] : locales) {
        SCOPED_TRACE(locale);
        EditorProgramStage stage(EditorProgram::TestDrive, EngineLibrary::Fake);
        HostSegments host(IMAGE_TYPE_RGB16, 1);
        stage.env().set(ov::kShmRunVariable, host.run().text());
        stage.env().unset("LANGUAGE");
        stage.env().set("LANG", locale);
        stage.env().set("LC_ALL", locale);
        stage.env().set("OV_TESTDRIVE_WINDOW", "out-of-memory");
        const ProgramRun run = stage.run();
        EXPECT_EQ(run.exitStatus, 255) << run.out << run.err;
        EXPECT_EQ(run.fatalLines(), std::vector<std::string>{fatalLine}) << run.out;
        EXPECT_EQ(ov::readOutStatus(host.record()), STATUS_ERROR);
        EXPECT_EQ(ov::errorTextOf(host.record()), kOutOfMemoryText);
        EXPECT_TRUE(host.rowsUntouched());
    }
}

// Started by hand without a host: no segments, no window, no box, exit status -1.
TEST(HostRunWithoutHost, EndsQuietly)
{
    for (EditorProgram program : {EditorProgram::Real, EditorProgram::TestDrive}) {
        EditorProgramStage stage(program, EngineLibrary::Fake);
        stage.env().set(ov::kShmRunVariable, "no-such-run");
        const ProgramRun run = stage.run();
        EXPECT_EQ(run.exitStatus, 255);
        EXPECT_EQ(run.out, "");
    }
}

// Without the engine library the editor ends before it opens a segment: the status stays 0xFF,
// which the plug-in module reads as a crashed editor.
TEST(HostRunWithoutEngine, LeavesTheStatusPending)
{
    EditorProgramStage stage(EditorProgram::TestDrive, EngineLibrary::Missing);
    HostSegments host(IMAGE_TYPE_RGB8, 0);
    stage.env().set(ov::kShmRunVariable, host.run().text());
    const ProgramRun run = stage.run();
    EXPECT_EQ(run.exitStatus, 254);
    const std::vector<std::string> fatal = run.fatalLines();
    ASSERT_EQ(fatal.size(), 1u) << run.out;
    EXPECT_NE(fatal[0].find("Error Code: 2000 | cannot load image processing engine"), std::string::npos) << fatal[0];
    EXPECT_EQ(ov::readOutStatus(host.record()), STATUS_PENDING);
    EXPECT_TRUE(host.rowsUntouched());
}

}  // namespace
