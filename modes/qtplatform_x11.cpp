#include "qtplatform.h"

#include <QGuiApplication>
#include <QWindow>
#include <QX11Info>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace QtPlatform {

// Every request goes to the display Qt itself is connected to, also one
// named with -display. On any other platform plugin there is no X server of
// ours to talk to, and nothing here touches X.
static xcb_connection_t *connection()
{
    if (!QX11Info::isPlatformX11())
        return nullptr;
    xcb_connection_t *pConnection = QX11Info::connection();
    return pConnection && !xcb_connection_has_error(pConnection) ? pConnection : nullptr;
}

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T>
static Reply<T> reply(T *_pReply)
{
    return Reply<T>(_pReply, &std::free);
}

static bool toWindow(Handle _hWindow, xcb_window_t &_uiWindow)
{
    if (_hWindow == 0 || _hWindow > std::numeric_limits<xcb_window_t>::max())
        return false;
    _uiWindow = xcb_window_t(_hWindow);
    return true;
}

// A round trip: the server has carried out every request sent before it.
static void sync(xcb_connection_t *_pConnection)
{
    std::free(xcb_get_input_focus_reply(_pConnection, xcb_get_input_focus(_pConnection), nullptr));
}

void setScreenSaverRunning(bool _bRunning)
{
    xcb_connection_t *pC = connection();
    if (!pC)
        return;

    static const char s_acName[] = "_SKYBLOSSOM_SCREENSAVER_RUNNING";
    const auto pAtom = reply(xcb_intern_atom_reply(
        pC, xcb_intern_atom(pC, 0, std::strlen(s_acName), s_acName), nullptr));
    if (!pAtom)
        return;
    const xcb_window_t uiRoot = QX11Info::appRootWindow();
    if (_bRunning) {
        const uint32_t uiValue = 1;
        xcb_change_property(pC, XCB_PROP_MODE_REPLACE, uiRoot, pAtom->atom,
                            XCB_ATOM_CARDINAL, 32, 1, &uiValue);
    } else {
        xcb_delete_property(pC, uiRoot, pAtom->atom);
    }
    // The last window may go right before the process ends, which drops
    // what Qt's connection has not sent yet.
    sync(pC);
}

// Inside a root window the preview would be a full-screen window that no
// input ends, and an InputOnly window cannot hold a window that draws (the
// server answers BadMatch).
bool canHost(Handle _hWindow)
{
    xcb_connection_t *pC = connection();
    xcb_window_t uiWindow = 0;
    if (!pC || !toWindow(_hWindow, uiWindow))
        return false;
    for (xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(pC)); it.rem; xcb_screen_next(&it)) {
        if (it.data->root == uiWindow)
            return false;
    }
    // Asked for a window's attributes, a pixmap or a free id answers with an error.
    xcb_generic_error_t *pError = nullptr;
    const auto pAttributes = reply(xcb_get_window_attributes_reply(
        pC, xcb_get_window_attributes(pC, uiWindow), &pError));
    std::free(pError);
    return pAttributes && pAttributes->_class == XCB_WINDOW_CLASS_INPUT_OUTPUT;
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
    if (!connection())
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

// Qt sent the reparenting on this same connection, so the server has dealt
// with it, or refused it, by the time it answers here.
bool isChildOf(Handle _hChild, Handle _hParent)
{
    xcb_connection_t *pC = connection();
    xcb_window_t uiChild = 0;
    xcb_window_t uiParent = 0;
    if (!pC || !toWindow(_hChild, uiChild) || !toWindow(_hParent, uiParent))
        return false;
    xcb_generic_error_t *pError = nullptr;
    const auto pTree = reply(xcb_query_tree_reply(pC, xcb_query_tree(pC, uiChild), &pError));
    std::free(pError);
    return pTree && pTree->parent == uiParent;
}

// Qt knows nothing of a foreign window's size: the server is asked.
bool clientRect(Handle _hWindow, int &_iLeft, int &_iTop, int &_iRight, int &_iBottom)
{
    _iLeft = _iTop = _iRight = _iBottom = 0;
    xcb_connection_t *pC = connection();
    xcb_window_t uiWindow = 0;
    if (!pC || !toWindow(_hWindow, uiWindow))
        return false;

    xcb_generic_error_t *pError = nullptr;
    const auto pGeometry = reply(xcb_get_geometry_reply(pC, xcb_get_geometry(pC, uiWindow), &pError));
    std::free(pError);
    if (!pGeometry)
        return false;
    _iRight = pGeometry->width;
    _iBottom = pGeometry->height;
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
