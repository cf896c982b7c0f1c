// The in-memory trace: value, pointer and marker lines, no trace at all, the dump and a dump that
// cannot be written.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include "core/Trace.h"

namespace {

// Splitting at '\n' leaves an empty last piece after the closing newline, so dropping it makes the
// count equal the lines written: "a\nb\n" gives ["a", "b", ""] and then two lines.
QList<QByteArray> traceLines()
{
    QList<QByteArray> lines = traceDevice->contents().split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as an empty array, so a dump that was never written fails
    // against a non-empty trace.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Each value line is "text - value": integers in decimal, a bool as true or false, a QString as it
// stands, and a date in ISO form with milliseconds.
TEST(Trace, ValueLinesCarryNumbersTruthAndDates)
{
    ScopedTrace trace;
    const QDateTime now = QDateTime::currentDateTime();
    traceValue("OQ-Main() Brevinor 3 - begin", now);
    traceValue("OQ-main(), errorCode", -1);
    traceValue("OQ: flag", true);
    traceValue("Error", QString("Proc Engine Error - Error Code: 996"));

    const QList<QByteArray> lines = traceLines();
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], "OQ-Main() Brevinor 3 - begin - " + now.toString(Qt::ISODateWithMs).toUtf8());
    // The date part must be longer than nine characters, so a date written empty or cut short
    // fails even if the expected text happens to match.
    EXPECT_GT(lines[0].size(), QByteArray("OQ-Main() Brevinor 3 - begin - ").size() + 9);
    EXPECT_EQ(lines[1], "OQ-main(), errorCode - -1");
    EXPECT_EQ(lines[2], "OQ: flag - true");
    EXPECT_EQ(lines[3], "Error - Proc Engine Error - Error Code: 996");
}

TEST(Trace, PointerLinesShowTheAddressAndMarkersTheirTextsAddress)
{
    ScopedTrace trace;
    int object = 0;
    traceAddr("OQ-Main(), get param from IPC - end", &object);
    traceAddr("OQ-memFreeProc, free buffer_p", nullptr);
    traceAddr("OQ-Main(), get param from IPC", kBegin);
    traceAddr("OQ-MyImageData::doProc(), end", kReentryBlocked);

    const QList<QByteArray> lines = traceLines();
    ASSERT_EQ(lines.size(), 4);
    // The address printed with %p must be a real 0x address, and a null pointer must show as 0x0.
    EXPECT_EQ(lines[0], "OQ-Main(), get param from IPC - end - " + QString::asprintf("%p", &object).toLatin1());
    EXPECT_TRUE(lines[0].contains(" - 0x")) << lines[0].constData();
    EXPECT_EQ(lines[1], "OQ-memFreeProc, free buffer_p - 0x0");
    EXPECT_EQ(lines[2], "OQ-Main(), get param from IPC - " + QString::asprintf("%p", kBegin).toLatin1());
    EXPECT_EQ(lines[3], "OQ-MyImageData::doProc(), end - " + QString::asprintf("%p", kReentryBlocked).toLatin1());
    // Begin and end lines differ only by their marker's address, so the two markers must print
    // differently.
    EXPECT_NE(QString::asprintf("%p", kBegin), QString::asprintf("%p", kEnd));
}

TEST(Trace, WithoutATraceNothingIsWrittenAndNothingBreaks)
{
    // No ScopedTrace is alive here; the trace calls must return without writing, and the dump must
    // create no file.
    ASSERT_EQ(traceDevice, nullptr);
    traceAddr("OQ-x", kBegin);
    traceValue("OQ-y", 1);
    dumpTrace("/nonexistent/never-written");
}

TEST(Trace, DumpWritesEverythingAndTheTraceGoesOn)
{
    ScopedTrace trace;
    QTemporaryDir dir;
    traceValue("OQ-Main() Brevinor 3 - begin", QDateTime::currentDateTime());
    traceAddr("OQ-Main() - load Translator", kBegin);
    const QString first = dir.filePath("first.txt");
    dumpTrace(first);
    EXPECT_EQ(readFile(first), traceDevice->contents());

    testing::internal::CaptureStderr();
    traceValue("OQ-after the dump", 2);
    const std::string warnings = testing::internal::GetCapturedStderr();
    // Tracing after a dump must go on silently into the same device, with no warning on standard
    // error.
    EXPECT_EQ(warnings, "");
    EXPECT_TRUE(traceDevice->contents().endsWith("OQ-after the dump - 2\n"));

    const QString second = dir.filePath("second.txt");
    dumpTrace(second);
    EXPECT_EQ(readFile(second), traceDevice->contents());
    // The second dump holds all three lines: the two from before the first dump and the one after
    // it.
    EXPECT_EQ(traceLines().size(), 3);
}

TEST(Trace, ADumpThatCannotBeWrittenGivesOneLineOnStandardError)
{
    ScopedTrace trace;
    traceValue("OQ-line", 1);
    // An empty name and a path inside a missing folder both take the failing path.
    for (const QString& name : {QString(), QString("/nonexistent-folder/ovtrace.txt")}) {
        testing::internal::CaptureStderr();
        dumpTrace(name);
        const std::string text = testing::internal::GetCapturedStderr();
        SCOPED_TRACE(text);
        // rfind at position 0 is a starts-with check, so the message must begin exactly with the
        // quoted name.
        EXPECT_EQ(text.rfind("Could not open " + name.toStdString() + " for writing: ", 0), 0u);
        // Exactly one newline means a single line of text.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1);
    }
    EXPECT_FALSE(QFile::exists("/nonexistent-folder/ovtrace.txt"));
}

}  // namespace
