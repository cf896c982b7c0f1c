/*
 * Records the progress, allocation and free callbacks of one single-pass filter call. The static
 * functions are handed to the filter with a pointer to the log as user data. Progress can cancel
 * at a chosen call, and allocation can be made to return null. live tracks outstanding blocks, so
 * a test can check that every block was freed exactly once.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <set>
#include <vector>

namespace ov::test {

// The callbacks of one single-pass filter call and what they saw; `user` points at the log.
struct SinglePassCallbackLog {
    std::vector<int32_t> progress;
    int cancelAtCall = -1;  // the progress call (0 = first) that returns 0
    bool allocGivesNull = false;
    std::vector<int32_t> allocSizes;
    // Blocks handed out and not yet freed; if it is empty after the call, nothing leaked.
    std::set<void*> live;
    int frees = 0;

    static int32_t onProgress(int32_t done, int32_t total, void* user)
    {
        auto* log = static_cast<SinglePassCallbackLog*>(user);
        EXPECT_EQ(total, 1000);
        log->progress.push_back(done);
        // Returns 0 on the call whose index equals cancelAtCall; with the default of -1 it never
        // cancels.
        return static_cast<int>(log->progress.size()) - 1 == log->cancelAtCall ? 0 : 1;
    }
    static void* onAlloc(int32_t size, void* user)
    {
        auto* log = static_cast<SinglePassCallbackLog*>(user);
        log->allocSizes.push_back(size);
        if (log->allocGivesNull)
            return nullptr;
        // Raw memory from operator new, matched by operator delete in onFree; size must not be
        // negative.
        void* block = ::operator new(static_cast<size_t>(size));
        log->live.insert(block);
        return block;
    }
    static void onFree(void* block, void* user)
    {
        auto* log = static_cast<SinglePassCallbackLog*>(user);
        EXPECT_EQ(log->live.erase(block), 1u) << "freed a block alloc did not give, or twice";
        ++log->frees;
        ::operator delete(block);
    }
};

}  // namespace ov::test
