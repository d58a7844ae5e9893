/*
 * Wraps the window's controls in adapters held by value, then hands out structs of pointers to
 * those adapters, so a view's call goes through the adapter to the widget. The structs own
 * nothing: the adapter object must outlive every use of them, and a copy of it needs structs of
 * its own.
 */
#include "shell/window/ControlAdapters.h"

#include "shell/widgets/PictureControl.h"
#include "shell/widgets/ShapeControl.h"

namespace teplobeh {

// Only the control pointers are copied from `c`, so the controls must already exist here.
ApparatusWidgets::ApparatusWidgets(const MainWindowControls& c)
    : restingGas_(c.restingGas), movingGas_(c.movingGas), piston_(c.piston), v1Mark_(c.v1Mark),
      v2MarkCylinder_(c.v2MarkCylinder), v2MarkDiagram_(c.v2MarkDiagram),
      heaterClosed_(c.heaterValveClosed), heaterOpen_(c.heaterValveOpen),
      coolerClosed_(c.coolerValveClosed), coolerOpen_(c.coolerValveOpen),
      heatIn_(c.heatInArrow), heatOut_(c.heatOutArrow)
{
}

ApparatusElements ApparatusWidgets::elements()
{
    // Designated initialisers must follow the order in which the struct declares its members;
    // naming each one keeps the open and closed valve pictures from being swapped unnoticed.
    return {
        .restingGas = &restingGas_,
        .movingGas = &movingGas_,
        .piston = &piston_,
        .v1Mark = &v1Mark_,
        .v2MarkCylinder = &v2MarkCylinder_,
        .v2MarkDiagram = &v2MarkDiagram_,
        .heaterClosed = &heaterClosed_,
        .heaterOpen = &heaterOpen_,
        .coolerClosed = &coolerClosed_,
        .coolerOpen = &coolerOpen_,
        .heatInArrow = &heatIn_,
        .heatOutArrow = &heatOut_,
    };
}

ReadoutLabels::ReadoutLabels(const MainWindowControls& c)
    : heaterTemperature_(c.heaterTemperatureText), coolerTemperature_(c.coolerTemperatureText),
      largestVolume_(c.largestVolumeText), temperature_(c.temperatureReadout),
      volume_(c.volumeReadout), pressure_(c.pressureReadout), work_(c.workReadout),
      heatFromHeater_(c.heatFromHeater), heatToCooler_(c.heatToCooler), efficiency_(c.efficiency)
{
}

// Repeated calls give the same addresses, since the adapters are members.
ReadoutTargets ReadoutLabels::targets()
{
    return {
        .heaterTemperature = &heaterTemperature_,
        .coolerTemperature = &coolerTemperature_,
        .largestVolume = &largestVolume_,
        .temperature = &temperature_,
        .volume = &volume_,
        .pressure = &pressure_,
        .work = &work_,
        .heatFromHeater = &heatFromHeater_,
        .heatToCooler = &heatToCooler_,
        .efficiency = &efficiency_,
    };
}

} // namespace teplobeh
