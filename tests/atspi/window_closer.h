/*
 * Closes another program's windows through a short sequence of calls. The constructor loads
 * libX11, looks up the nine X functions it needs and opens a display connection; the destructor
 * closes that connection and unloads the library, which is why copying is deleted.
 * `closeWindowsOf` interns three atoms and lists the root window's children. It keeps those whose
 * `_NET_WM_PID` (read by `pidOf`) equals the given process, sends each one a close request and
 * flushes. One closer can be asked any number of times while it lives.
 */
#pragma once

// Closes another program's windows as a window manager's close button does: the X server is
// asked to hand each top-level window of that process a WM_DELETE_WINDOW message, which the
// program takes as its window being closed. The libraries are loaded at run time (libX11); no
// X headers are needed.

#include <dlfcn.h>

#include <cstdint>
#include <stdexcept>

namespace zorv::test {

class WindowCloser {
public:
    // Opens its own connection to the display of DISPLAY.
    WindowCloser()
    {
        // RTLD_NOW resolves every symbol at load time, so a broken library fails here rather than
        // at the first call.
        x11_ = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        if (!x11_) {
            throw std::runtime_error("libX11 is missing");
        }
        openDisplay_ = reinterpret_cast<OpenDisplay>(dlsym(x11_, "XOpenDisplay"));
        closeDisplay_ = reinterpret_cast<CloseDisplay>(dlsym(x11_, "XCloseDisplay"));
        rootWindow_ = reinterpret_cast<RootWindow>(dlsym(x11_, "XDefaultRootWindow"));
        internAtom_ = reinterpret_cast<InternAtom>(dlsym(x11_, "XInternAtom"));
        queryTree_ = reinterpret_cast<QueryTree>(dlsym(x11_, "XQueryTree"));
        getProperty_ = reinterpret_cast<GetProperty>(dlsym(x11_, "XGetWindowProperty"));
        sendEvent_ = reinterpret_cast<SendEvent>(dlsym(x11_, "XSendEvent"));
        free_ = reinterpret_cast<Free>(dlsym(x11_, "XFree"));
        sync_ = reinterpret_cast<Sync>(dlsym(x11_, "XSync"));
        // All nine pointers are checked before any is used, so the methods below call them without
        // further tests.
        if (!openDisplay_ || !closeDisplay_ || !rootWindow_ || !internAtom_ || !queryTree_
            || !getProperty_ || !sendEvent_ || !free_ || !sync_) {
            throw std::runtime_error("an X function is missing");
        }
        // A null name makes Xlib take the display from the DISPLAY environment variable, which
        // bus_session.sh sets.
        display_ = openDisplay_(nullptr);
        if (!display_) {
            throw std::runtime_error("no X display");
        }
    }
    ~WindowCloser()
    {
        if (display_) {
            closeDisplay_(display_);
        }
        dlclose(x11_);
    }
    WindowCloser(const WindowCloser&) = delete;
    WindowCloser& operator=(const WindowCloser&) = delete;

    // Asks every top-level window of the process to close; returns how many were asked.
    int closeWindowsOf(std::int64_t pid)
    {
        // Passing 0 for only_if_exists creates the atom if no client has made it yet, so the three
        // atoms are always valid.
        const Atom pidAtom = internAtom_(display_, "_NET_WM_PID", 0);
        const Atom protocols = internAtom_(display_, "WM_PROTOCOLS", 0);
        const Atom deleteWindow = internAtom_(display_, "WM_DELETE_WINDOW", 0);
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        // XQueryTree returns 0 on failure; then no window is asked and the caller's count check
        // reports it.
        if (!queryTree_(display_, rootWindow_(display_), &root, &parent, &children, &count)) {
            return 0;
        }
        int asked = 0;
        for (unsigned int i = 0; i < count; ++i) {
            // Windows without the property come back as -1 and are skipped, as are windows of
            // other processes.
            if (pidOf(children[i], pidAtom) != pid) {
                continue;
            }
            // Zero-initialised, so the fields not set below (serial, send_event, display,
            // data[2..4]) go out as zero.
            Event event {};
            event.message.type = kClientMessage;
            event.message.window = children[i];
            event.message.messageType = protocols;
            // Format 32 tells the receiver to read data as longs; WM_PROTOCOLS messages carry the
            // protocol atom in data[0].
            event.message.format = 32;
            event.message.data[0] = static_cast<long>(deleteWindow);
            event.message.data[1] = 0; // CurrentTime
            // With propagate false and an empty event mask, the X server delivers the event to the
            // client that created the window.
            sendEvent_(display_, children[i], 0, 0, &event);
            ++asked;
        }
        if (children) {
            // The child list was allocated by Xlib and must be released with XFree.
            free_(children);
        }
        // XSync flushes the queued events and waits for the server, so every message has gone out
        // before the test starts waiting for the program to end.
        sync_(display_, 0);
        return asked;
    }

private:
    using Window = unsigned long;
    using Atom = unsigned long;
    // These values are the X protocol's ClientMessage event type and the CARDINAL atom, written
    // here because no X headers are included.
    static constexpr int kClientMessage = 33;
    static constexpr Atom kCardinal = 6;

    // Mirrors XClientMessageEvent field by field; the order and types must match, since Xlib reads
    // this memory as that struct.
    struct ClientMessage {
        int type;
        unsigned long serial;
        int sendEvent;
        void* display;
        Window window;
        Atom messageType;
        int format;
        long data[5];
    };
    // Padded to 24 longs, the size of Xlib's XEvent union, because XSendEvent copies a whole event
    // from the pointer it gets.
    union Event {
        ClientMessage message;
        long pad[24];
    };

    std::int64_t pidOf(Window window, Atom pidAtom)
    {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        std::int64_t pid = -1;
        // The call asks for one long at offset 0, without deleting the property, typed CARDINAL. A
        // return of 0 is Success.
        if (getProperty_(display_, window, pidAtom, 0, 1, 0, kCardinal, &type, &format, &items,
                &after, &data)
                == 0
            && data) {
            // Xlib hands format-32 data back as one unsigned long per item, so a single item is
            // read as unsigned long.
            if (items == 1 && format == 32) {
                pid = static_cast<std::int64_t>(*reinterpret_cast<unsigned long*>(data));
            }
            // The buffer is freed whenever one was returned, even when its shape did not match.
            free_(data);
        }
        return pid;
    }

    using OpenDisplay = void* (*)(const char*);
    using CloseDisplay = int (*)(void*);
    using RootWindow = Window (*)(void*);
    using InternAtom = Atom (*)(void*, const char*, int);
    using QueryTree = int (*)(void*, Window, Window*, Window*, Window**, unsigned int*);
    using GetProperty = int (*)(void*, Window, Atom, long, long, int, Atom, Atom*, int*,
        unsigned long*, unsigned long*, unsigned char**);
    using SendEvent = int (*)(void*, Window, int, long, Event*);
    using Free = int (*)(void*);
    using Sync = int (*)(void*, int);

    void* x11_ = nullptr;
    void* display_ = nullptr;
    OpenDisplay openDisplay_ = nullptr;
    CloseDisplay closeDisplay_ = nullptr;
    RootWindow rootWindow_ = nullptr;
    InternAtom internAtom_ = nullptr;
    QueryTree queryTree_ = nullptr;
    GetProperty getProperty_ = nullptr;
    SendEvent sendEvent_ = nullptr;
    Free free_ = nullptr;
    Sync sync_ = nullptr;
};

} // namespace zorv::test
