// The main window as the image data sees it, recording what it is told.
#include "support/FakeWindow.h"

#include <QCoreApplication>

void FakeWindow::setParams(const piParam& p)
{
    params = p;
    paramsSet.push_back(p);
    log.push_back("setParams");
}

void FakeWindow::showProgress(int done, int total)
{
    log.push_back("progress " + std::to_string(done) + "/" + std::to_string(total));
    if (onProgress)
        onProgress(done, total);
}

void FakeWindow::failRun(const std::optional<QString>& thrownText)
{
    failure = thrownText;
    log.push_back("failRun " + (thrownText ? thrownText->toStdString() : std::string("<unknown>")));
    // The window closes, which ends the event loop.
    QCoreApplication::exit(0);
}
