// The X server connection the application's windows use, and ownership of the replies its queries
// return: what the platform's X11 helpers share.
#pragma once

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

// The application's X connection, or null on any other platform (offscreen, Wayland).
xcb_connection_t* x11Connection();

struct FreeXcbReply {
    void operator()(void* reply) const { std::free(reply); }
};

// An xcb reply, released with free() as xcb asks.
template <typename Reply>
using XcbReply = std::unique_ptr<Reply, FreeXcbReply>;
