// Preloaded (LD_PRELOAD) into a program under test: right after a rename that puts a file in
// place under the file name that OV_STOP_AFTER_RENAME gives (the last part of a path), the
// process stops itself with SIGSTOP. The test sees the stop through waitpid (WUNTRACED) as the
// evidence that the file has been written, acts on the stopped process (sends it a signal,
// changes its files) and lets it go on with SIGCONT.
#include <dlfcn.h>
#include <signal.h>
#include <stdio.h>

#include <cstdlib>
#include <cstring>

namespace {

bool isStopName(const char* path)
{
    const char* name = std::getenv("OV_STOP_AFTER_RENAME");
    if (!name || !*name || !path)
        return false;
    const char* slash = std::strrchr(path, '/');
    return std::strcmp(slash ? slash + 1 : path, name) == 0;
}

template <typename Function>
Function next(const char* symbol)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, symbol));
}

int stopAfter(int result, const char* newPath)
{
    if (result == 0 && isStopName(newPath))
        ::raise(SIGSTOP);
    return result;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int rename(const char* oldPath, const char* newPath)
{
    static const auto real = next<int (*)(const char*, const char*)>("rename");
    return stopAfter(real(oldPath, newPath), newPath);
}

extern "C" __attribute__((visibility("default"))) int renameat(int oldFolder, const char* oldPath, int newFolder,
                                                               const char* newPath)
{
    static const auto real = next<int (*)(int, const char*, int, const char*)>("renameat");
    return stopAfter(real(oldFolder, oldPath, newFolder, newPath), newPath);
}
