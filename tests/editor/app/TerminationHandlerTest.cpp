// The termination signals' handler against the objects' end: it may run on any thread (the
// engine's, the class library's) while the handlers are taken down, and must never write its byte
// into a descriptor after the pipe was closed, when the system may have handed the number out
// again to another file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "app/TerminationSignals.h"

namespace {

TEST(TerminationHandler, NeverWritesIntoADescriptorHandedOutAgain)
{
    // Outside the objects' lifetimes the signal reaches a handler that does nothing.
    struct sigaction quiet {};
    quiet.sa_handler = [](int) {};
    sigemptyset(&quiet.sa_mask);
    struct sigaction before {};
    ASSERT_EQ(::sigaction(SIGTERM, &quiet, &before), 0);
    // A stray write into a pipe whose reader is closed would end the test instead of failing it.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction pipeBefore {};
    ASSERT_EQ(::sigaction(SIGPIPE, &ignore, &pipeBefore), 0);

    // Another thread takes the signal over and over: raise() runs the handler on that thread.
    std::atomic<bool> stop{false};
    std::thread sender([&stop] {
        while (!stop.load())
            ::raise(SIGTERM);
    });
    int strayBytes = 0;
    for (int round = 0; round < 20000; ++round) {
        {
            const ov::TerminationSignals handlers;
        }
        // A new pipe gets the numbers just given up; nothing but its own writes may reach it.
        int files[2];
        ASSERT_EQ(::pipe2(files, O_CLOEXEC | O_NONBLOCK), 0);
        std::this_thread::yield();
        char byte = 0;
        if (::read(files[0], &byte, 1) == 1)
            ++strayBytes;
        ::close(files[0]);
        ::close(files[1]);
    }
    stop.store(true);
    sender.join();
    ::sigaction(SIGTERM, &before, nullptr);
    ::sigaction(SIGPIPE, &pipeBefore, nullptr);
    EXPECT_EQ(strayBytes, 0);
}

}  // namespace
