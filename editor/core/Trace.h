// The editor's in-memory trace: every significant step of start-up, of the engine binding and
// of each preview computation appends one line to a memory buffer, which reaches disk only when
// the user dumps it from the fatal-error box.
//
// Two line forms:
//   pointer form  "<tag> - <%p of the pointer>\n"   (traceAddr)
//   value form    "<tag> - <value as text>\n"         (traceValue)
// A step marks its beginning or end by passing the address of one of the marker texts below as
// the pointer: the line then shows that address, not the word.
#pragma once

#include <QBuffer>
#include <QString>
#include <QVariant>

// The marker texts; their addresses mark steps in pointer-form lines.
extern const char kBegin[];
extern const char kEnd[];
extern const char kStart[];
extern const char kFailure[];
extern const char kReentryBlocked[];

// The trace object: owns the unlimited memory buffer, open for reading and writing.
class OvTrace {
public:
    OvTrace();
    OvTrace(const OvTrace&) = delete;
    OvTrace& operator=(const OvTrace&) = delete;

    QBuffer& device() { return buffer; }
    // Everything written so far.
    QByteArray contents() const { return buffer.data(); }

private:
    QBuffer buffer;
};

// The one trace of the process; null before it is created and after it is deleted. The trace
// functions below do nothing while it is null.
extern OvTrace* traceDevice;

// Creates the trace, installs it as traceDevice and deletes it again at the end of its scope.
class ScopedTrace {
public:
    ScopedTrace();
    ~ScopedTrace();
    ScopedTrace(const ScopedTrace&) = delete;
    ScopedTrace& operator=(const ScopedTrace&) = delete;

private:
    OvTrace trace;
    OvTrace* previous;
};

// Appends "<tag> - <pointer>\n", the pointer formatted as Qt's "%p" does ("0x..." and "0x0").
void traceAddr(const char* tag, const void* pointer);

// Appends "<tag> - <value>\n", the value in its text form (a number in decimal, "true" or
// "false", a date and time in ISO form, a string as it stands, in UTF-8).
void traceValue(const char* tag, const QVariant& value);

// Writes the whole trace into the named file. A file that cannot be opened or written gives one
// line on standard error and nothing else. The trace stays open: later lines still land in it.
void dumpTrace(const QString& fileName);
