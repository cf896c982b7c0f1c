#include "platform/KeyState.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};

// X key codes run from 8 to 255.
constexpr quint32 kFirstKeyCode = 8;
constexpr quint32 kLastKeyCode = 255;

}  // namespace

std::optional<bool> keyIsDown(quint32 nativeScanCode)
{
    if (nativeScanCode < kFirstKeyCode || nativeScanCode > kLastKeyCode)
        return std::nullopt;
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return std::nullopt;
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return std::nullopt;
    std::unique_ptr<xcb_query_keymap_reply_t, FreeReply> keymap(
        xcb_query_keymap_reply(connection, xcb_query_keymap(connection), nullptr));
    if (!keymap)
        return std::nullopt;
    return (keymap->keys[nativeScanCode / 8] & (1u << (nativeScanCode % 8))) != 0;
}
