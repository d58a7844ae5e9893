#pragma once

namespace teplobeh {

// One part of the drawn apparatus (a shape or a picture on the window), seen only through
// the properties the apparatus view moves. The shell implements it over its controls; tests
// implement it with plain fields.
class ApparatusElement {
public:
    virtual ~ApparatusElement() = default;

    virtual int left() const = 0;
    virtual void setLeft(int left) = 0;
    virtual int width() const = 0;
    virtual void setWidth(int width) = 0;
    // The element's own visibility flag, not whether its window happens to be on screen.
    virtual bool isShown() const = 0;
    virtual void setShown(bool shown) = 0;
};

// The elements of the cylinder that the view drives. The pipes themselves never change,
// so they are not listed.
struct ApparatusElements {
    ApparatusElement* restingGas;       // Shape4
    ApparatusElement* movingGas;        // plyn
    ApparatusElement* piston;           // pist
    ApparatusElement* v1Mark;           // Shape1
    ApparatusElement* v2MarkCylinder;   // Shape2
    ApparatusElement* v2MarkDiagram;    // Shape3
    ApparatusElement* heaterClosed;     // Zaklopka1
    ApparatusElement* heaterOpen;       // Zaklopka3
    ApparatusElement* coolerClosed;     // Zaklopka2
    ApparatusElement* coolerOpen;       // Zaklopka4
    ApparatusElement* heatInArrow;      // sipkar
    ApparatusElement* heatOutArrow;     // sipkal
};

} // namespace teplobeh
