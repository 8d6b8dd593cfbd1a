#pragma once

// Xlib, without its macro `Status`. Include this after the project's own headers.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#undef Status
