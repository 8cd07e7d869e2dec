// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// What the window tests need of X beyond xdotool: a window manager's close request
// (WM_DELETE_WINDOW), and finding a top-level window by its UTF-8 title.
//   xwin close WINDOW-ID     xwin find TITLE (prints the ids, exit 1 when none)
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int Close(Display* display, Window window) {
  XEvent ev = {};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = window;
  ev.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  ev.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &ev);
  XSync(display, False);
  return 0;
}

// The window's title as its owner set it (WM_NAME, whatever its encoding), or empty.
std::string Title(Display* display, Window window) {
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  std::string title;
  if (XGetWindowProperty(display, window, XA_WM_NAME, 0, 1024, False, AnyPropertyType, &type, &format, &count,
                         &after, &data) == Success &&
      data && format == 8)
    title.assign(reinterpret_cast<char*>(data), count);
  if (data) XFree(data);
  return title;
}

int Find(Display* display, const char* title) {
  Window root, parent, *children = nullptr;
  unsigned int n = 0;
  int found = 0;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &n)) {
    for (unsigned int i = 0; i < n; ++i) {
      if (Title(display, children[i]) != title) continue;
      std::printf("%lu\n", children[i]);
      ++found;
    }
    if (children) XFree(children);
  }
  return found ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || (std::strcmp(argv[1], "close") && std::strcmp(argv[1], "find"))) {
    std::fprintf(stderr, "usage: xwin close WINDOW-ID | xwin find TITLE\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "xwin: cannot open the display\n");
    return 2;
  }
  int rc = !std::strcmp(argv[1], "close") ? Close(display, std::strtoul(argv[2], nullptr, 0)) : Find(display, argv[2]);
  XCloseDisplay(display);
  return rc;
}
