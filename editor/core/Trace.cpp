/*
 * Keeps one current trace in a global pointer and appends tagged lines to its buffer. ScopedTrace
 * saves the previous pointer and restores it on destruction, so nested scopes stack and the outer
 * trace comes back. Every function returns quietly while no trace is installed.
 */
#include "core/Trace.h"

#include <QFile>

#include <cstdio>

const char kBegin[] = "begin";
const char kEnd[] = "end";
const char kStart[] = "start";
const char kFailure[] = "failure";
const char kReentryBlocked[] = "reentry blocked";

OvTrace* traceDevice = nullptr;

OvTrace::OvTrace() { buffer.open(QIODevice::ReadWrite); }

ScopedTrace::ScopedTrace() : previous(traceDevice) { traceDevice = &trace; }

ScopedTrace::~ScopedTrace() { traceDevice = previous; }

namespace {

void appendLine(const char* tag, const QByteArray& value)
{
    if (!traceDevice)
        return;
    QBuffer& device = traceDevice->device();
    // A null tag writes nothing, leaving the line starting with " - ".
    device.write(tag ? tag : "");
    device.write(" - ");
    device.write(value);
    device.write("\n");
}

}  // namespace

void traceAddr(const char* tag, const void* pointer) { appendLine(tag, QString::asprintf("%p", pointer).toLatin1()); }

void traceValue(const char* tag, const QVariant& value) { appendLine(tag, value.toString().toUtf8()); }

void dumpTrace(const QString& fileName)
{
    if (!traceDevice)
        return;
    if (fileName.isEmpty()) {  // a cancelled save dialog; Qt would add a warning line of its own
        std::fprintf(stderr, "Could not open %s for writing: %s\n", "", "No file name specified");
        return;
    }
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "Could not open %s for writing: %s\n", qPrintable(fileName),
                     qPrintable(file.errorString()));
        return;
    }
    QBuffer& device = traceDevice->device();
    // The position is saved and restored around the read from the start, so later lines are still
    // appended where writing had reached instead of overwriting earlier ones.
    const qint64 position = device.pos();
    device.seek(0);
    const QByteArray all = device.readAll();
    device.seek(position);
    if (file.write(all) != all.size() || !file.flush()) {
        std::fprintf(stderr, "Could not write %s: %s\n", qPrintable(fileName), qPrintable(file.errorString()));
    }
}
