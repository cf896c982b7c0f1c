// The common ground of the image-data tests: a trace, the fake engine as imProc, a fake window
// and a fatal-error box that records its main text and answers Cancel.
#pragma once

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QStringList>

#include "core/FatalErrorBox.h"
#include "core/Trace.h"
#include "support/FakeEngineBinding.h"
#include "support/FakeWindow.h"
#include "support/TestImage.h"

class EditorFixture : public testing::Test {
protected:
    EditorFixture()
        : previousHooks(setFatalErrorHooks({[this](QMessageBox& box) {
                                                boxes.push_back(box.text());
                                                return FatalChoice::Cancel;
                                            },
                                            {},
                                            {}}))
    {}
    ~EditorFixture() override { setFatalErrorHooks(previousHooks); }

    const std::vector<FakeFilterCall>& filterCalls() const { return engine.state().filterCalls; }
    const std::vector<FakeConversionCall>& conversionCalls() const { return engine.state().conversionCalls; }
    bool traceHas(const QByteArray& line) const { return traceDevice->contents().contains(line + "\n"); }
    static QByteArray marker(const char* tag, const char* text)
    {
        return QByteArray(tag) + " - " + QString::asprintf("%p", text).toLatin1();
    }

    ScopedTrace trace;
    FakeEngineBinding engine;
    FakeWindow window;
    QStringList boxes;

private:
    FatalErrorHooks previousHooks;
};
