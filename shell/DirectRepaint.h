#pragma once

#include <QList>
#include <QRect>
#include <QRegion>
#include <QVarLengthArray>

#include <functional>
#include <utility>
#include <vector>

class QWidget;
class SelfPainting;

// Repaints what a tick of the animation changes in one pass, straight into the window's backing
// store, and puts it on the screen at once.
//
// Qt's own repaint works out, for every control asked to repaint, which controls lie below and
// above it, and gives each its own paint event and painter; a tick changes a few read-outs, a
// strip of the diagram and the piston's place, and that bookkeeping costs several times the
// painting itself. Here each changed area of the window is painted from the bottom up by the
// controls that lie on it, each painting its own part: from the window's colour, or from the
// topmost control that covers the area opaquely. Where that does not hold (a control on the area
// that cannot paint itself, a scaled screen, a window not on the screen) the area is handed to
// Qt's repaint as usual, so the result is always what Qt would paint.
class DirectRepaint {
public:
    // `window`: the widget whose direct children are repainted.
    explicit DirectRepaint(QWidget* window);

    // From here to paint(), changed controls are collected instead of repainted.
    void begin();
    bool collecting() const { return collecting_; }
    // `control` (a direct child of the window) shows `area`, in its own coordinates, anew.
    void add(QWidget* control, const QRect& area);
    // Moves or resizes `control` (a direct child of the window), or shows or hides it. While
    // collecting, Qt is not asked to repaint: the areas the control leaves and takes are painted
    // with the tick's other changes.
    void setGeometry(QWidget* control, const QRect& geometry);
    void setVisible(QWidget* control, bool visible);
    // Paints what was collected and shows it; whatever cannot be painted here is left to Qt.
    void paint();

    // Told of every area painted here, in the window's coordinates (for measuring tools, which
    // see Qt's repaints as paint events).
    using Observer = std::function<void(const QWidget* control, const QRegion& windowArea)>;
    static void setObserver(Observer observer);

private:
    // One rectangle of the window and what paints it, bottom first.
    struct Layered {
        QRect area;
        bool windowColour = false;  // the window's colour first, below all of `controls`
        QVarLengthArray<std::pair<QWidget*, SelfPainting*>, 8> controls;
    };
    // A direct child of the window as this paint finds it.
    struct Control {
        QWidget* widget;
        QRect geometry;
        SelfPainting* painted = nullptr;  // looked up when first needed
        bool lookedUp = false;
    };
    // Notes `area` (the window's coordinates) as changed. Overlapping areas become one, so that
    // what lies below them is painted once.
    void changed(QRect area);
    // Whether `layered.area` can be painted here; if so, also finds what paints it.
    bool layersOf(Layered& layered);
    // Has Qt repaint `area` of the window, with every control on it.
    void repaintByQt(const QRegion& area);
    static SelfPainting* selfPainting(const QWidget* widget);

    QWidget* window_;
    QList<QRect> changed_;  // in the window's coordinates, none overlapping another
    std::vector<Control> controls_;  // the window's controls, bottom first, as the last paint found them
    std::vector<Layered> direct_;    // the areas the last paint painted itself
    bool collecting_ = false;
};
