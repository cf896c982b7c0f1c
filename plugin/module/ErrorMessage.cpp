/*
 * Shows an error through the host's message-box procedure, or on standard error, and always sets
 * userCanceledErr first.
 */
#include "ErrorMessage.h"

#include <cstdio>

#include "PluginCall.h"

namespace ov::plugin {

void ShowErrorMessage(const char* text)
{
    setResult(userCanceledErr);
    if (!text)
        return;
    const OvHostUi* ui = filterRecord().hostUi;
    if (ui && ui->messageBox)
        ui->messageBox(ui->ctx, kErrorBoxTitle, text);
    else
        std::fprintf(stderr, "%s: %s\n", kErrorBoxTitle, text);
}

}  // namespace ov::plugin
