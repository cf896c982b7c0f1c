// The editor's "thrown text": a failure carried as a message text to the boundary that reports
// it (the engine binding's failures to main, a window-stage failure to the run record).
#pragma once

#include <QString>

#include <stdexcept>

class ThrownText : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;

    QString text() const { return QString::fromUtf8(what()); }
};
