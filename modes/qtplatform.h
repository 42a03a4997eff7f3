#ifndef QTPLATFORM_H
#define QTPLATFORM_H

#include <cstdint>

// The few services of the operating and window system that the modes need.
// One source file per platform implements them; the windows call nothing
// else of the system. A handle is a native window handle (an HWND on
// Windows, a window id on X11) carried as a plain integer.
namespace QtPlatform {

using Handle = std::uintptr_t;

// From now on a request to terminate the process (on Unix SIGTERM, SIGINT,
// SIGHUP) ends the event loop with 0, as a close of the windows would, so
// that the windows are destroyed the usual way. Call it once, after the
// application object exists and before the first window is created.
void quitOnTermination();

// Switches the system-wide state that says a screen saver is running.
void setScreenSaverRunning(bool _bRunning);

// Whether _hWindow names a window that exists now and can hold the preview:
// no screen's root or desktop window, and one that can be drawn in.
bool canHost(Handle _hWindow);

// Makes the native window _hChild a child of the window _hParent.
void setParent(Handle _hChild, Handle _hParent);

// Whether the window system has _hChild as a child of _hParent now.
bool isChildOf(Handle _hChild, Handle _hParent);

// The client area of _hWindow in its own coordinates. All four are 0 and the
// result is false when the window cannot be asked.
bool clientRect(Handle _hWindow, int &_iLeft, int &_iTop, int &_iRight, int &_iBottom);

// Whether a native message, as Qt hands it to QWidget::nativeEvent, means that
// the window _hWindow goes away or is told to close. _pMessage is not null.
bool isCloseMessage(const void *_pMessage, Handle _hWindow);

} // namespace QtPlatform

#endif // QTPLATFORM_H
