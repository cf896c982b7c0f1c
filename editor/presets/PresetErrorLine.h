// File errors of the preset files are reported as single lines on standard error.
#pragma once

#include <QString>

#include <cstdio>

namespace ov {

inline void writePresetErrorLine(const QString& line)
{
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
}

}  // namespace ov
