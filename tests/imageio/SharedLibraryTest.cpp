// The shared library as the editor uses it: loaded by path, bound by name, three exports only.
#include "RawImage.h"
#include "ovImageIO.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <dlfcn.h>

using namespace ovtest;

namespace {

// RTLD_NOW resolves every symbol at open, so a missing dependency fails here rather than at the
// first call. RTLD_LOCAL keeps the library's symbols from binding libraries loaded later.
struct Library {
    explicit Library(const std::string& path) : handle(::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {}
    ~Library()
    {
        if (handle)
            ::dlclose(handle);
    }
    template <class F>
    F get(const char* name) const
    {
        // dlsym returns null for an unknown name, so callers check each pointer before using it.
        return reinterpret_cast<F>(::dlsym(handle, name));
    }
    void* handle;
};

// OV_BIN_DIR names the folder holding libovImageIO.so.
std::string binDir() { return std::getenv("OV_BIN_DIR"); }

TEST(SharedLibrary, ExportsOnlyLoadSaveAndRelease)
{
    const std::string command = "nm -D --defined-only " + binDir() + "/libovImageIO.so";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_TRUE(pipe);
    std::vector<std::string> names;
    char line[512];
    while (std::fgets(line, sizeof line, pipe)) {
        std::string s(line);
        // Each nm line ends "address type name\n". The substring starts after the last space and
        // drops the newline, so "0000000000001234 T ovImageLoad\n" gives "ovImageLoad".
        names.push_back(s.substr(s.rfind(' ') + 1, s.size() - s.rfind(' ') - 2));
    }
    // pclose gives nm's exit status, so a failed nm run is caught here.
    EXPECT_EQ(::pclose(pipe), 0);
    // Sorting makes the check independent of nm's output order.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"ovImageLastError", "ovImageLoad", "ovImageRelease", "ovImageSave"}));
}

TEST(SharedLibrary, LoadsSavesAndReleasesThroughDlopen)
{
    Library library(binDir() + "/libovImageIO.so");
    ASSERT_TRUE(library.handle) << ::dlerror();
    const auto load = library.get<ovImageLoadFn>("ovImageLoad");
    const auto save = library.get<ovImageSaveFn>("ovImageSave");
    const auto release = library.get<ovImageReleaseFn>("ovImageRelease");
    ASSERT_TRUE(load && save && release);
    TempFolder folder;
    const std::string path = folder.file("a.tif");
    RawImage image = makeImage(33, 17, 3, 1, 16);
    image.profile = srgbProfile();
    writeTiff(path, image);
    ImageIODesc d{};
    ASSERT_EQ(load(path.c_str(), &d, nullptr, 0), OV_IMAGEIO_OK);
    // 33 pixels × 3 channels × 2 bytes give 198 bytes of samples, so each row carries 10 further
    // bytes.
    EXPECT_EQ(d.rowBytes, 208);
    EXPECT_EQ(d.iccSize, image.profile.size());
    ASSERT_EQ(save(path.c_str(), &d, 0), OV_IMAGEIO_OK);
    // The image is saved unedited, so the samples read back must equal those written.
    EXPECT_EQ(readTiff(path).samples, image.samples);
    EXPECT_EQ(release(&d), OV_IMAGEIO_OK);
    EXPECT_EQ(d.pixels16, nullptr);
}

// The test build throws a text for a marked path, and otherwise works as the real one.
TEST(SharedLibrary, ThrowingTestBuildThrowsText)
{
    Library library(binDir() + "/../tests/imageio-throwing/libovImageIO.so");
    ASSERT_TRUE(library.handle) << ::dlerror();
    const auto load = library.get<ovImageLoadFn>("ovImageLoad");
    ImageIODesc d{};
    try {
        load("/tmp/ovimageio-throw.png", &d, nullptr, 0);
        ADD_FAILURE() << "nothing thrown";
    } catch (const char* text) {
        EXPECT_STREQ(text, "ovImageIO: thrown on request");
    }
    // The test build behaves like the real one for a path that is not marked, so this load must
    // succeed.
    const std::string sample = std::string(std::getenv("OV_SOURCE_DIR")) + "/samples/astronaut.png";
    EXPECT_EQ(load(sample.c_str(), &d, nullptr, 0), OV_IMAGEIO_OK);
    EXPECT_EQ(library.get<ovImageReleaseFn>("ovImageRelease")(&d), OV_IMAGEIO_OK);
}

}  // namespace
