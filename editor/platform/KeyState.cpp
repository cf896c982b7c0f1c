/*
 * Checks that the code lies in the key code range, then asks the server for its 256-bit key map
 * and tests the key's bit.
 */
#include "platform/KeyState.h"

#include "platform/X11Connection.h"

namespace {

// X key codes run from 8 to 255.
constexpr quint32 kFirstKeyCode = 8;
constexpr quint32 kLastKeyCode = 255;

}  // namespace

std::optional<bool> keyIsDown(quint32 nativeScanCode)
{
    if (nativeScanCode < kFirstKeyCode || nativeScanCode > kLastKeyCode)
        return std::nullopt;
    xcb_connection_t* connection = x11Connection();
    if (!connection)
        return std::nullopt;
    XcbReply<xcb_query_keymap_reply_t> keymap(
        xcb_query_keymap_reply(connection, xcb_query_keymap(connection), nullptr));
    if (!keymap)
        return std::nullopt;
    // Key code 38 is bit 6 (38 % 8) of byte 4 (38 / 8).
    return (keymap->keys[nativeScanCode / 8] & (1u << (nativeScanCode % 8))) != 0;
}
