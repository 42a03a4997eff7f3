/*
 * Wraps one xcb connection to an X server for end-to-end tests. It reads windows, properties,
 * geometry and pixels on the screen chosen by the display name, makes and destroys windows of its
 * own, sends close requests, and drives the pointer and keyboard by running xdotool against the
 * same display. Each query sends its request and waits for the reply at once, and Reply frees that
 * reply. Requests that change the server are followed by sync, a round trip, so their effect is in
 * place before the program under test is looked at again. The constructor reads the root window,
 * its visual and its size once, and a root of 0 marks a failed connection.
 */
#include "qtxdisplay.h"

#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace {

// Frees an xcb reply when it goes out of scope.
template <typename T>
struct Reply
{
    // Takes ownership of a reply, which is null when the request failed.
    explicit Reply(T *_pReply) : m_pReply(_pReply) {}
    // xcb allocates replies with malloc, so std::free releases them; freeing null does nothing.
    ~Reply() { std::free(m_pReply); }
    // Not copyable, so each reply is freed exactly once.
    Reply(const Reply &) = delete;
    Reply &operator=(const Reply &) = delete;
    T *operator->() const { return m_pReply; }
    explicit operator bool() const { return m_pReply != nullptr; }
    T *m_pReply;
};

// WM_SIZE_HINTS: flags first, the minimum size at 5 and 6, the maximum at 7 and 8.
constexpr quint32 s_uMinSizeFlag = 1u << 4;
// These are the ICCCM bits PMinSize (bit 4) and PMaxSize (bit 5).
constexpr quint32 s_uMaxSizeFlag = 1u << 5;
// _MOTIF_WM_HINTS: flags, functions, decorations; no decorations means no frame.
constexpr quint32 s_uDecorationsFlag = 1u << 1;

} // namespace

// The resolved name is kept, so that xdotool later talks to the same server as xcb.
QtXDisplay::QtXDisplay(const QByteArray &_baName)
    : m_baName(_baName.isEmpty() ? qgetenv("DISPLAY") : _baName)
{
    int iScreen = 0;
    // xcb_connect also reports the screen number named in the display string, for example 1 for
    // ":1.1". It returns a connection object even when it fails, so the code checks has_error
    // rather than null.
    m_pConnection = xcb_connect(m_baName.constData(), &iScreen);
    if (xcb_connection_has_error(m_pConnection))
        return;
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(m_pConnection));
    // Steps the roots iterator to that screen. If the server has fewer screens, rem runs out and
    // m_uRoot stays 0.
    for (int i = 0; i < iScreen && it.rem; ++i)
        xcb_screen_next(&it);
    if (!it.rem)
        return;
    m_uRoot = it.data->root;
    m_uRootVisual = it.data->root_visual;
    m_szRoot = QSize(it.data->width_in_pixels, it.data->height_in_pixels);
}

QtXDisplay::~QtXDisplay()
{
    // An error connection must still be disconnected to be freed.
    xcb_disconnect(m_pConnection);
}

bool QtXDisplay::isConnected() const
{
    // True only when the screen was found and the connection has not broken since. The id 0 is
    // None and never a real window.
    return m_uRoot != 0 && !xcb_connection_has_error(m_pConnection);
}

QByteArray QtXDisplay::name() const
{
    return m_baName;
}

quint32 QtXDisplay::root() const
{
    return m_uRoot;
}

QSize QtXDisplay::rootSize() const
{
    return m_szRoot;
}

// Only direct children of the root are searched. A window that has been reparented, for example
// into a frame, is therefore not found.
QList<quint32> QtXDisplay::windowsOf(qint64 _iPid, bool _bViewableOnly) const
{
    QList<quint32> lWindows;
    const QList<quint32> lChildren = children(m_uRoot);
    for (quint32 uWindow : lChildren) {
        if (_bViewableOnly && !isViewable(uWindow))
            continue;
        // A window whose _NET_WM_PID is missing or is not a single 32-bit value is skipped.
        const QVector<quint32> vPid = values(uWindow, "_NET_WM_PID");
        if (vPid.size() == 1 && vPid.first() == quint32(_iPid))
            lWindows.append(uWindow);
    }
    return lWindows;
}

QList<quint32> QtXDisplay::children(quint32 _uWindow) const
{
    QList<quint32> lChildren;
    // A failed request gives an empty list. Children come in stacking order, bottom first.
    Reply<xcb_query_tree_reply_t> reply(
        xcb_query_tree_reply(m_pConnection, xcb_query_tree(m_pConnection, _uWindow), nullptr));
    if (!reply)
        return lChildren;
    const xcb_window_t *pChildren = xcb_query_tree_children(reply.m_pReply);
    const int iCount = xcb_query_tree_children_length(reply.m_pReply);
    for (int i = 0; i < iCount; ++i)
        lChildren.append(pChildren[i]);
    return lChildren;
}

QRect QtXDisplay::geometry(quint32 _uWindow) const
{
    Reply<xcb_get_geometry_reply_t> reply(
        xcb_get_geometry_reply(m_pConnection, xcb_get_geometry(m_pConnection, _uWindow), nullptr));
    if (!reply)
        return QRect();
    return QRect(reply->x, reply->y, reply->width, reply->height);
}

QRect QtXDisplay::rootGeometry(quint32 _uWindow) const
{
    // Translating the window's point 0,0 to the root gives its place on the screen through any
    // parents, while the size comes from geometry. Both requests are sent first, and if either
    // fails the result is a null rect.
    const QRect rLocal = geometry(_uWindow);
    Reply<xcb_translate_coordinates_reply_t> reply(xcb_translate_coordinates_reply(
        m_pConnection, xcb_translate_coordinates(m_pConnection, _uWindow, m_uRoot, 0, 0), nullptr));
    if (rLocal.isNull() || !reply)
        return QRect();
    return QRect(QPoint(reply->dst_x, reply->dst_y), rLocal.size());
}

bool QtXDisplay::isViewable(quint32 _uWindow) const
{
    Reply<xcb_get_window_attributes_reply_t> reply(xcb_get_window_attributes_reply(
        m_pConnection, xcb_get_window_attributes(m_pConnection, _uWindow), nullptr));
    // Viewable needs the window and all its ancestors mapped. A missing window reads as not
    // viewable.
    return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
}

QVector<quint32> QtXDisplay::values(quint32 _uWindow, const char *_pcName, QByteArray *_pbaType) const
{
    QVector<quint32> vValues;
    // long_length counts 4-byte units, so at most 64 items are read and a longer property is cut
    // off.
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        m_pConnection,
        xcb_get_property(m_pConnection, 0, _uWindow, atom(_pcName), XCB_GET_PROPERTY_TYPE_ANY, 0, 64),
        nullptr));
    // A missing property comes back as a reply of type None, not as an error.
    const bool bExists = reply && reply->type != XCB_ATOM_NONE;
    if (_pbaType)
        *_pbaType = bExists ? atomName(reply->type) : QByteArray();
    // A property of 8- or 16-bit items yields no values, but its type name is still reported.
    if (!bExists || reply->format != 32)
        return vValues;
    const quint32 *pValues = static_cast<const quint32 *>(xcb_get_property_value(reply.m_pReply));
    // The length is in bytes, so dividing by 4 gives the item count: 12 bytes give 3 items.
    const int iCount = xcb_get_property_value_length(reply.m_pReply) / 4;
    for (int i = 0; i < iCount; ++i)
        vValues.append(pValues[i]);
    return vValues;
}

QByteArray QtXDisplay::atomName(quint32 _uAtom) const
{
    Reply<xcb_get_atom_name_reply_t> reply(
        xcb_get_atom_name_reply(m_pConnection, xcb_get_atom_name(m_pConnection, _uAtom), nullptr));
    if (!reply)
        return QByteArray();
    // The name in the reply is not null-terminated, so its length is passed.
    return QByteArray(xcb_get_atom_name_name(reply.m_pReply), xcb_get_atom_name_name_length(reply.m_pReply));
}

QString QtXDisplay::text(quint32 _uWindow, const char *_pcName) const
{
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        m_pConnection,
        xcb_get_property(m_pConnection, 0, _uWindow, atom(_pcName), XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
        nullptr));
    if (!reply || reply->format != 8)
        return QString();
    return QString::fromUtf8(static_cast<const char *>(xcb_get_property_value(reply.m_pReply)),
                             xcb_get_property_value_length(reply.m_pReply));
}

QList<QByteArray> QtXDisplay::states(quint32 _uWindow) const
{
    QList<QByteArray> lStates;
    const QVector<quint32> vAtoms = values(_uWindow, "_NET_WM_STATE");
    for (quint32 uAtom : vAtoms)
        lStates.append(atomName(uAtom));
    return lStates;
}

bool QtXDisplay::hasFrame(quint32 _uWindow) const
{
    const QVector<quint32> vHints = values(_uWindow, "_MOTIF_WM_HINTS");
    // A frame is assumed unless the hints set the decorations flag and give 0 decorations. Hints
    // {2, 0, 0} give false; {0, 0, 0}, fewer than three items, or no property at all give true.
    return vHints.size() < 3 || !(vHints[0] & s_uDecorationsFlag) || vHints[2] != 0;
}

bool QtXDisplay::sizeLimits(quint32 _uWindow, QSize *_pMin, QSize *_pMax) const
{
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        m_pConnection,
        xcb_get_property(m_pConnection, 0, _uWindow, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 0, 18),
        nullptr));
    // At least 9 items are needed so that index 8, the maximum height, exists.
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.m_pReply) < 9 * 4)
        return false;
    const quint32 *pHints = static_cast<const quint32 *>(xcb_get_property_value(reply.m_pReply));
    // Both limits must be set: a window with only a minimum gives false.
    if (!(pHints[0] & s_uMinSizeFlag) || !(pHints[0] & s_uMaxSizeFlag))
        return false;
    *_pMin = QSize(int(pHints[5]), int(pHints[6]));
    *_pMax = QSize(int(pHints[7]), int(pHints[8]));
    return true;
}

QImage QtXDisplay::grab(quint32 _uWindow) const
{
    const QRect rWindow = geometry(_uWindow);
    if (rWindow.isEmpty())
        return QImage();
    Reply<xcb_get_image_reply_t> reply(xcb_get_image_reply(
        m_pConnection,
        xcb_get_image(m_pConnection, XCB_IMAGE_FORMAT_Z_PIXMAP, _uWindow, 0, 0,
                      quint16(rWindow.width()), quint16(rWindow.height()), ~0u),
        nullptr));
    // Depth 24 at 32 bits a pixel is what the test server runs.
    const int iBytesPerLine = rWindow.width() * 4;
    // Any other depth, or a data length other than width * 4 * height (640 * 4 * 480 = 1228800
    // bytes for 640x480), gives a null image rather than a misread one.
    if (!reply || reply->depth != 24
        || xcb_get_image_data_length(reply.m_pReply) != iBytesPerLine * rWindow.height())
        return QImage();
    // copy() detaches the pixels from the reply's buffer, which Reply frees on return.
    return QImage(xcb_get_image_data(reply.m_pReply), rWindow.width(), rWindow.height(),
                  iBytesPerLine, QImage::Format_RGB32).copy();
}

quint32 QtXDisplay::createWindow(const QRect &_rGeometry, bool _bInputOnly)
{
    // Ids come from the client's own range, so no round trip is needed.
    const xcb_window_t uWindow = xcb_generate_id(m_pConnection);
    const quint32 uGrey = 0x808080;
    // An InputOnly window has depth 0 and no background.
    xcb_create_window(m_pConnection, _bInputOnly ? 0 : XCB_COPY_FROM_PARENT, uWindow, m_uRoot,
                      qint16(_rGeometry.x()), qint16(_rGeometry.y()),
                      quint16(_rGeometry.width()), quint16(_rGeometry.height()), 0,
                      _bInputOnly ? XCB_WINDOW_CLASS_INPUT_ONLY : XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      m_uRootVisual, _bInputOnly ? 0 : XCB_CW_BACK_PIXEL, _bInputOnly ? nullptr : &uGrey);
    // The sync after mapping makes sure the server has handled the create and map requests before
    // the caller goes on.
    xcb_map_window(m_pConnection, uWindow);
    sync();
    return uWindow;
}

void QtXDisplay::destroyWindow(quint32 _uWindow)
{
    xcb_destroy_window(m_pConnection, _uWindow);
    sync();
}

quint32 QtXDisplay::unusedWindowId()
{
    return xcb_generate_id(m_pConnection);
}

void QtXDisplay::deleteProperty(quint32 _uWindow, const char *_pcName)
{
    xcb_delete_property(m_pConnection, _uWindow, atom(_pcName));
    sync();
}

void QtXDisplay::focus(quint32 _uWindow)
{
    // With POINTER_ROOT as the revert mode, focus falls back to the pointer's root if the window
    // goes away.
    xcb_set_input_focus(m_pConnection, XCB_INPUT_FOCUS_POINTER_ROOT, _uWindow, XCB_CURRENT_TIME);
    sync();
}

void QtXDisplay::sendCloseRequest(quint32 _uWindow)
{
    // A WM_PROTOCOLS message carrying WM_DELETE_WINDOW is the ICCCM way to ask a window to close.
    // The memset zeroes the unused data words and the padding.
    xcb_client_message_event_t event;
    std::memset(&event, 0, sizeof(event));
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = _uWindow;
    event.type = atom("WM_PROTOCOLS");
    event.data.data32[0] = atom("WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    // With an empty event mask and no propagation, the event goes to the client that created the
    // window.
    xcb_send_event(m_pConnection, 0, _uWindow, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char *>(&event));
    sync();
}

bool QtXDisplay::moveMouse(const QList<QPoint> &_lPoints)
{
    QStringList lArguments;
    // Each point becomes "mousemove x y sleep 0.1". Three points take about 0.3 s, with a timeout
    // of 5000 + 200 * 3 = 5600 ms.
    for (const QPoint &point : _lPoints)
        lArguments << QStringLiteral("mousemove") << QString::number(point.x())
                   << QString::number(point.y()) << QStringLiteral("sleep") << QStringLiteral("0.1");
    return xdotool(lArguments, 5000 + 200 * _lPoints.size());
}

bool QtXDisplay::click(int _iButton, int _iCount)
{
    // xdotool waits 100 ms between clicks, and the timeout grows by 200 ms for each click.
    return xdotool({QStringLiteral("click"), QStringLiteral("--repeat"), QString::number(_iCount),
                    QStringLiteral("--delay"), QStringLiteral("100"), QString::number(_iButton)},
                   5000 + 200 * _iCount);
}

bool QtXDisplay::key(const QStringList &_lKeys)
{
    // The keys are sent in order, 100 ms apart, and the timeout grows by 200 ms for each key.
    return xdotool(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("100")}
                       + _lKeys,
                   5000 + 200 * _lKeys.size());
}

quint32 QtXDisplay::atom(const char *_pcName) const
{
    // With only_if_exists set to 0, an unknown name is interned anew. A failed request gives None.
    Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        m_pConnection, xcb_intern_atom(m_pConnection, 0, quint16(std::strlen(_pcName)), _pcName),
        nullptr));
    return reply ? reply->atom : quint32(XCB_ATOM_NONE);
}

// A round trip, so that every request sent so far has been carried out before
// another client acts; errors of those requests are dropped on the way.
void QtXDisplay::sync() const
{
    // GetInputFocus is a cheap request, and its reply proves every earlier request was handled.
    // The reply is freed at once.
    std::free(xcb_get_input_focus_reply(m_pConnection, xcb_get_input_focus(m_pConnection), nullptr));
    while (xcb_generic_event_t *pEvent = xcb_poll_for_event(m_pConnection))
        std::free(pEvent);
}

bool QtXDisplay::xdotool(const QStringList &_lArguments, int _iTimeout) const
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), QString::fromLocal8Bit(m_baName));
    process.setProcessEnvironment(environment);
    // xdotool's output and errors appear in the test's own output.
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(QStringLiteral("xdotool"), _lArguments);
    // A hung xdotool is killed and counted as a failure; the second wait lets it be reaped.
    if (!process.waitForFinished(_iTimeout)) {
        process.kill();
        process.waitForFinished(5000);
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}
