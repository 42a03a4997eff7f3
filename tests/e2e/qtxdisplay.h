#ifndef QTXDISPLAY_H
#define QTXDISPLAY_H

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QVector>

class QImage;
class QString;
class QStringList;

struct xcb_connection_t;

// The X display under test, seen and driven from outside like a user would:
// windows and their geometry through xcb, input through xdotool (XTEST).
class QtXDisplay
{
public:
    // An empty name means $DISPLAY.
    explicit QtXDisplay(const QByteArray &_baName = QByteArray());
    ~QtXDisplay();

    bool isConnected() const;
    QByteArray name() const;
    quint32 root() const;
    QSize rootSize() const;

    // Children of the root window that carry the given _NET_WM_PID: the
    // viewable ones, or all of them.
    QList<quint32> windowsOf(qint64 _iPid, bool _bViewableOnly = true) const;
    QList<quint32> children(quint32 _uWindow) const;
    // Relative to the parent window; null when the window does not exist.
    QRect geometry(quint32 _uWindow) const;
    QRect rootGeometry(quint32 _uWindow) const;
    bool isViewable(quint32 _uWindow) const;
    // Values of a property of 32-bit items; _pbaType gets the name of its
    // type, empty when the window has no such property.
    QVector<quint32> values(quint32 _uWindow, const char *_pcName, QByteArray *_pbaType = nullptr) const;
    QByteArray atomName(quint32 _uAtom) const;
    QString text(quint32 _uWindow, const char *_pcName) const;
    // The names in _NET_WM_STATE.
    QList<QByteArray> states(quint32 _uWindow) const;
    // Whether the window lets the window manager give it a frame (Motif hints).
    bool hasFrame(quint32 _uWindow) const;
    // From WM_NORMAL_HINTS; false when the window sets no such limits.
    bool sizeLimits(quint32 _uWindow, QSize *_pMin, QSize *_pMax) const;
    // What the window shows, inferiors included.
    QImage grab(quint32 _uWindow) const;

    // A mapped child of the root window, grey unless it is InputOnly.
    quint32 createWindow(const QRect &_rGeometry, bool _bInputOnly = false);
    void destroyWindow(quint32 _uWindow);
    // An id that names no window and never will in this connection's life.
    quint32 unusedWindowId();
    void deleteProperty(quint32 _uWindow, const char *_pcName);
    void focus(quint32 _uWindow);
    void sendCloseRequest(quint32 _uWindow);

    // Real input through XTEST. Moves are paced, as a hand would, so that the
    // client sees each of them rather than one compressed move.
    bool moveMouse(const QList<QPoint> &_lPoints);
    bool click(int _iButton, int _iCount = 1);
    bool key(const QStringList &_lKeys);

private:
    Q_DISABLE_COPY(QtXDisplay)

    quint32 atom(const char *_pcName) const;
    void sync() const;
    bool xdotool(const QStringList &_lArguments, int _iTimeout = 10000) const;

    QByteArray m_baName;
    xcb_connection_t *m_pConnection = nullptr;
    quint32 m_uRoot = 0;
    quint32 m_uRootVisual = 0;
    QSize m_szRoot;
};

#endif // QTXDISPLAY_H
