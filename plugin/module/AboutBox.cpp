#include "AboutBox.h"

#include <cstdio>
#include <string>

#include "PluginCall.h"

namespace ov::plugin {
namespace {

// Acquires the file-list suite for the one call and releases it right after, so that
// nothing acquired outlives the call (the basic suite may be gone at unload).
OSErr browseUrl(const std::string& url)
{
    SPBasicSuite* basic = gCall.basic;
    if (!basic || !basic->AcquireSuite || !basic->ReleaseSuite)
        return errPlugInHostInsufficient;
    const void* table = nullptr;
    if (basic->AcquireSuite(kFileListSuiteName, kFileListSuiteVersion, &table) != 0 || !table)
        return errPlugInHostInsufficient;
    const auto* suite = static_cast<const FileListSuite*>(table);
    const OSErr err = suite->BrowseUrl ? suite->BrowseUrl(url.c_str()) : errPlugInHostInsufficient;
    basic->ReleaseSuite(kFileListSuiteName, kFileListSuiteVersion);
    return err;
}

}  // namespace

void DoAbout()
{
    const OvHostUi* ui = aboutRecord().hostUi;
    if (!ui || !ui->about) {
        std::fprintf(stderr, "%s\n%s\n", kAboutText, kAboutLink);
        return;
    }
    if (ui->about(ui->ctx, kAboutText, kAboutLink) != 1)
        return;
    const OSErr err = browseUrl(std::string("http://") + kAboutLink);
    if (err != noErr)
        setResult(err);
}

}  // namespace ov::plugin
