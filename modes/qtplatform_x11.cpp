#include "qtplatform.h"

#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace QtPlatform {

// A connection of the layer's own, made for one call: it needs nothing of
// Qt's xcb internals and also works where Qt runs on another platform plugin.
using Connection = std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)>;

static Connection openConnection(int *_pScreen = nullptr)
{
    Connection pConnection(xcb_connect(nullptr, _pScreen), &xcb_disconnect);
    if (xcb_connection_has_error(pConnection.get()))
        pConnection.reset();
    return pConnection;
}

static bool toWindow(Handle _hWindow, xcb_window_t &_uiWindow)
{
    if (_hWindow == 0 || _hWindow > std::numeric_limits<xcb_window_t>::max())
        return false;
    _uiWindow = xcb_window_t(_hWindow);
    return true;
}

static xcb_window_t rootWindow(xcb_connection_t *_pConnection, int _iScreen)
{
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(_pConnection));
    for (int i = 0; i < _iScreen && it.rem > 1; ++i)
        xcb_screen_next(&it);
    return it.data->root;
}

void setScreenSaverRunning(bool _bRunning)
{
    int iScreen = 0;
    const Connection pConnection = openConnection(&iScreen);
    if (!pConnection)
        return;
    xcb_connection_t *pC = pConnection.get();

    static const char s_acName[] = "_SKYBLOSSOM_SCREENSAVER_RUNNING";
    xcb_intern_atom_reply_t *pAtom = xcb_intern_atom_reply(
        pC, xcb_intern_atom(pC, 0, std::strlen(s_acName), s_acName), nullptr);
    if (!pAtom)
        return;
    const xcb_window_t uiRoot = rootWindow(pC, iScreen);
    if (_bRunning) {
        const uint32_t uiValue = 1;
        xcb_change_property(pC, XCB_PROP_MODE_REPLACE, uiRoot, pAtom->atom,
                            XCB_ATOM_CARDINAL, 32, 1, &uiValue);
    } else {
        xcb_delete_property(pC, uiRoot, pAtom->atom);
    }
    std::free(pAtom);
    // Closing the connection does not flush it: a round trip makes sure the
    // server has done the change before we go.
    std::free(xcb_get_input_focus_reply(pC, xcb_get_input_focus(pC), nullptr));
}

bool isWindow(Handle _hWindow)
{
    xcb_window_t uiWindow = 0;
    if (!toWindow(_hWindow, uiWindow))
        return false;
    const Connection pConnection = openConnection();
    if (!pConnection)
        return false;
    xcb_connection_t *pC = pConnection.get();

    // Asked for a window's attributes, a pixmap answers with an error.
    xcb_generic_error_t *pError = nullptr;
    xcb_get_window_attributes_reply_t *pReply = xcb_get_window_attributes_reply(
        pC, xcb_get_window_attributes(pC, uiWindow), &pError);
    const bool bWindow = pReply != nullptr;
    std::free(pReply);
    std::free(pError);
    return bWindow;
}

static std::vector<QWindow *> s_vHost;

// Run by the application's destructor, after the preview is gone and while
// Qt's platform plugin is still there to drop its view of the host.
static void deleteHosts()
{
    for (QWindow *pHost : s_vHost)
        delete pHost;
    s_vHost.clear();
}

// Done through Qt, so that Qt knows the window is a child: its position then
// counts from the host's corner and it is never shown as a top-level window.
void setParent(Handle _hChild, Handle _hParent)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !isWindow(_hParent))
        return;
    QWindow *pChild = nullptr;
    for (QWindow *pWindow : QGuiApplication::allWindows()) {
        if (pWindow->handle() && pWindow->winId() == WId(_hChild))
            pChild = pWindow;
    }
    if (!pChild)
        return;
    QWindow *pHost = QWindow::fromWinId(WId(_hParent));
    if (s_vHost.empty())
        qAddPostRoutine(deleteHosts);
    s_vHost.push_back(pHost);
    pChild->setParent(pHost);
}

// Qt knows nothing of a foreign window's size: the server is asked.
bool clientRect(Handle _hWindow, int &_iLeft, int &_iTop, int &_iRight, int &_iBottom)
{
    _iLeft = _iTop = _iRight = _iBottom = 0;
    xcb_window_t uiWindow = 0;
    if (!toWindow(_hWindow, uiWindow))
        return false;
    const Connection pConnection = openConnection();
    if (!pConnection)
        return false;
    xcb_connection_t *pC = pConnection.get();

    xcb_generic_error_t *pError = nullptr;
    xcb_get_geometry_reply_t *pReply = xcb_get_geometry_reply(
        pC, xcb_get_geometry(pC, uiWindow), &pError);
    std::free(pError);
    if (!pReply)
        return false;
    _iRight = pReply->width;
    _iBottom = pReply->height;
    std::free(pReply);
    return true;
}

// A window destroyed with its host hears of it as a DestroyNotify for itself.
bool isCloseMessage(const void *_pMessage, Handle _hWindow)
{
    const auto *pEvent = static_cast<const xcb_generic_event_t *>(_pMessage);
    if ((pEvent->response_type & ~0x80) != XCB_DESTROY_NOTIFY)
        return false;
    const auto *pDestroy = static_cast<const xcb_destroy_notify_event_t *>(_pMessage);
    return pDestroy->window == _hWindow;
}

} // namespace QtPlatform
