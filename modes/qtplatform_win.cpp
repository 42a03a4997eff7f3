#include "qtplatform.h"

#include <windows.h>

namespace QtPlatform {

static HWND toHwnd(Handle _hWindow)
{
    return reinterpret_cast<HWND>(_hWindow);
}

// A GUI program on Windows gets no termination signals: the screen-saver
// host ends it through its windows.
void quitOnTermination()
{
}

void setScreenSaverRunning(bool _bRunning)
{
    SystemParametersInfoW(SPI_SETSCREENSAVERRUNNING, _bRunning ? TRUE : FALSE, nullptr, 0);
}

bool canHost(Handle _hWindow)
{
    const HWND hWindow = toHwnd(_hWindow);
    return IsWindow(hWindow) != FALSE && hWindow != GetDesktopWindow();
}

void setParent(Handle _hChild, Handle _hParent)
{
    SetParent(toHwnd(_hChild), toHwnd(_hParent));
}

bool isChildOf(Handle _hChild, Handle _hParent)
{
    return GetAncestor(toHwnd(_hChild), GA_PARENT) == toHwnd(_hParent);
}

bool clientRect(Handle _hWindow, int &_iLeft, int &_iTop, int &_iRight, int &_iBottom)
{
    RECT rect = {0, 0, 0, 0};
    const bool bDone = GetClientRect(toHwnd(_hWindow), &rect) != FALSE;
    if (!bDone)
        rect = RECT{0, 0, 0, 0};
    _iLeft = rect.left;
    _iTop = rect.top;
    _iRight = rect.right;
    _iBottom = rect.bottom;
    return bDone;
}

// The host destroys its preview box together with the preview inside it;
// every system command (whatever its wParam) ends the preview as well.
bool isCloseMessage(const void *_pMessage, Handle)
{
    const UINT uiMessage = static_cast<const MSG *>(_pMessage)->message;
    return uiMessage == WM_DESTROY || uiMessage == WM_SYSCOMMAND;
}

} // namespace QtPlatform
