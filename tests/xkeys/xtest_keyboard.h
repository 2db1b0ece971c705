#pragma once

// A keyboard and a barcode scanner on a real X display: key presses and releases made by the X
// server itself through its XTEST extension, each after its own delay, so that the window gets
// them as from a device, stamped with the server's time and repeated by the server while a key
// is held. The libraries are loaded at run time (libX11, libXtst); no X headers are needed.

#include <dlfcn.h>

#include <QString>

#include <chrono>
#include <stdexcept>
#include <string>

namespace zorv::test {

class XTestKeyboard {
public:
    // Opens its own connection to the display of DISPLAY.
    XTestKeyboard()
    {
        x11_ = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        xtst_ = dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);
        if (!x11_ || !xtst_) {
            throw std::runtime_error("libX11 or libXtst is missing");
        }
        openDisplay_ = reinterpret_cast<OpenDisplay>(dlsym(x11_, "XOpenDisplay"));
        closeDisplay_ = reinterpret_cast<CloseDisplay>(dlsym(x11_, "XCloseDisplay"));
        keysymToKeycode_ = reinterpret_cast<KeysymToKeycode>(dlsym(x11_, "XKeysymToKeycode"));
        sync_ = reinterpret_cast<Sync>(dlsym(x11_, "XSync"));
        setRepeatRate_ = reinterpret_cast<SetRepeatRate>(dlsym(x11_, "XkbSetAutoRepeatRate"));
        fakeKey_ = reinterpret_cast<FakeKey>(dlsym(xtst_, "XTestFakeKeyEvent"));
        if (!openDisplay_ || !closeDisplay_ || !keysymToKeycode_ || !sync_ || !setRepeatRate_
            || !fakeKey_) {
            throw std::runtime_error("an X function is missing");
        }
        display_ = openDisplay_(nullptr);
        if (!display_) {
            throw std::runtime_error("no X display");
        }
    }
    ~XTestKeyboard()
    {
        if (display_) {
            closeDisplay_(display_);
        }
        dlclose(xtst_);
        dlclose(x11_);
    }
    XTestKeyboard(const XTestKeyboard&) = delete;
    XTestKeyboard& operator=(const XTestKeyboard&) = delete;

    // A held key repeats `every` apart once held `delay`.
    void setRepeat(std::chrono::milliseconds delay, std::chrono::milliseconds every)
    {
        constexpr unsigned int useCoreKeyboard = 0x0100;
        setRepeatRate_(display_, useCoreKeyboard, static_cast<unsigned int>(delay.count()),
            static_cast<unsigned int>(every.count()));
        sync_(display_, 0);
    }

    // The key goes down `after` the key event before it (the server waits, not this program).
    void press(unsigned long keysym, std::chrono::milliseconds after = {})
    {
        fake(keysym, true, after);
    }
    void release(unsigned long keysym, std::chrono::milliseconds after = {})
    {
        fake(keysym, false, after);
    }
    void tap(unsigned long keysym, std::chrono::milliseconds after = {})
    {
        press(keysym, after);
        release(keysym);
    }
    // Digits `gapMs` apart, then Enter after the same gap.
    void scan(const QString& code, int gapMs, std::chrono::milliseconds after = {})
    {
        std::chrono::milliseconds wait = after;
        for (const QChar c : code) {
            tap(kDigit0 + static_cast<unsigned long>(c.digitValue()), wait);
            wait = std::chrono::milliseconds(gapMs);
        }
        tap(kReturn, wait);
    }
    // Sends what was asked for; the server plays it out over the delays given.
    void flush() { sync_(display_, 0); }

    static constexpr unsigned long kDigit0 = 0x30;
    static constexpr unsigned long kReturn = 0xff0d;
    static constexpr unsigned long kBackSpace = 0xff08;

private:
    using OpenDisplay = void* (*)(const char*);
    using CloseDisplay = int (*)(void*);
    using KeysymToKeycode = unsigned char (*)(void*, unsigned long);
    using Sync = int (*)(void*, int);
    using SetRepeatRate = int (*)(void*, unsigned int, unsigned int, unsigned int);
    using FakeKey = int (*)(void*, unsigned int, int, unsigned long);

    void fake(unsigned long keysym, bool down, std::chrono::milliseconds after)
    {
        const unsigned int code = keysymToKeycode_(display_, keysym);
        if (code == 0) {
            throw std::runtime_error("no key for keysym " + std::to_string(keysym));
        }
        fakeKey_(display_, code, down ? 1 : 0, static_cast<unsigned long>(after.count()));
    }

    void* x11_ = nullptr;
    void* xtst_ = nullptr;
    void* display_ = nullptr;
    OpenDisplay openDisplay_ = nullptr;
    CloseDisplay closeDisplay_ = nullptr;
    KeysymToKeycode keysymToKeycode_ = nullptr;
    Sync sync_ = nullptr;
    SetRepeatRate setRepeatRate_ = nullptr;
    FakeKey fakeKey_ = nullptr;
};

} // namespace zorv::test
