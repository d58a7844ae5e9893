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
    ApparatusElement* restingGas;
    ApparatusElement* movingGas;
    ApparatusElement* piston;
    ApparatusElement* v1Mark;
    ApparatusElement* v2MarkCylinder;
    ApparatusElement* v2MarkDiagram;
    ApparatusElement* heaterClosed;
    ApparatusElement* heaterOpen;
    ApparatusElement* coolerClosed;
    ApparatusElement* coolerOpen;
    ApparatusElement* heatInArrow;
    ApparatusElement* heatOutArrow;
};

} // namespace teplobeh
