// Helpers of the shared-memory tests: a run qualifier of the test's own, and a look
// at the objects under /dev/shm.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "ovbridge/ShmRunQualifier.h"

namespace ovtest {

// Unique per process and test, so that parallel test runs never share an object.
inline ov::ShmRunQualifier testQualifier(const std::string& extra = {})
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string text = std::to_string(::getpid());
    text += '-';
    text += info ? info->name() : "x";
    text += extra;
    return ov::ShmRunQualifier(text);
}

inline std::optional<struct stat> shmStat(const std::string& objectName)
{
    struct stat st {};
    if (::stat(("/dev/shm/" + objectName).c_str(), &st) != 0)
        return std::nullopt;
    return st;
}

inline bool shmExists(const std::string& objectName)
{
    const int fd = ::shm_open(("/" + objectName).c_str(), O_RDONLY, 0);
    if (fd >= 0)
        ::close(fd);
    return fd >= 0;
}

// Plants an object of that name and size, as a crashed run or a stranger may leave it.
inline void plantShm(const std::string& objectName, off_t size)
{
    const int fd = ::shm_open(("/" + objectName).c_str(), O_CREAT | O_RDWR, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, size), 0);
    ::close(fd);
}

inline void writeShm(const std::string& objectName, off_t offset, const void* bytes, std::size_t n)
{
    const int fd = ::shm_open(("/" + objectName).c_str(), O_RDWR, 0);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, bytes, n, offset), ssize_t(n));
    ::close(fd);
}

}  // namespace ovtest
