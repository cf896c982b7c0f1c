#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>

namespace ov::test {

// The library as a program binds it: loaded by absolute path, exports resolved by name and
// called through the header's function-pointer types.
class LoadedEngine : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_EQ(OV_ENGINE_LIBRARY[0], '/') << "the library is loaded by absolute path";
        handle = dlopen(OV_ENGINE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle, nullptr) << dlerror();
    }
    // Never unloaded, as the editor never unloads it (OpenMP's threads need the code).

    template <class Func>
    static Func resolve(const char* name)
    {
        return reinterpret_cast<Func>(dlsym(handle, name));
    }

    static inline void* handle = nullptr;
};

}  // namespace ov::test
