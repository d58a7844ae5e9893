#pragma once

#include <QList>
#include <QRect>
#include <QRegion>

#include <functional>

class QWidget;
class SelfPainting;

// Repaints what a tick of the animation changes in one pass, straight into the window's backing
// store, and puts it on the screen at once.
//
// Qt's own repaint works out, for every control asked to repaint, which controls lie below and
// above it, and gives each its own paint event and painter; a tick changes a few read-outs and a
// strip of the diagram, and that bookkeeping costs several times the painting itself. Here the
// changed controls are known to paint their whole area (or to lie on nothing but the window's
// own colour) with at most controls over them that paint themselves as well. Where that does
// not hold — a control over the area that cannot, a scaled screen, a window not on the screen —
// the control is handed to Qt's repaint as usual, so the result is always what Qt would paint.
class DirectRepaint {
public:
    // `window`: the widget whose direct children are repainted.
    explicit DirectRepaint(QWidget* window);

    // From here to paint(), changed controls are collected instead of repainted.
    void begin();
    bool collecting() const { return collecting_; }
    // `control` (a direct child of the window) shows `area`, in its own coordinates, anew.
    void add(QWidget* control, const QRect& area);
    // Paints what was collected and shows it; whatever cannot be painted here is left to Qt.
    void paint();

    // Told of every area painted here, in the window's coordinates (for measuring tools, which
    // see Qt's repaints as paint events).
    using Observer = std::function<void(const QWidget* control, const QRegion& windowArea)>;
    static void setObserver(Observer observer);

private:
    struct Part {
        QWidget* control;
        QRect area;            // in the window's coordinates
        QList<QWidget*> over;  // the controls above it that overlap it, bottom first
    };
    // Whether `part` can be painted here; if so, also finds the controls over it.
    bool paintsDirectly(Part& part) const;
    static SelfPainting* selfPainting(const QWidget* widget);

    QWidget* window_;
    QList<Part> parts_;
    bool collecting_ = false;
};
