/*
 * Binds the window's controls to the element and text interfaces the views write to, sending
 * changes through one shared DirectRepaint. Two holder classes own the adapters and hand out
 * pointers to them, so a holder and the repaint object must outlive every use of those pointers.
 * Between the repaint's begin() and paint() a ReadoutLabel's new text is only collected; otherwise
 * the label repaints itself.
 */
#include "ControlAdapters.h"

#include "PictureControl.h"
#include "ReadoutLabel.h"
#include "ShapeControl.h"

#include "BenchWithout.h"

// Each adapter copies its widget pointer out of `c` but keeps `r` by reference.
ApparatusWidgets::ApparatusWidgets(const MainWindowControls& c, DirectRepaint& r)
    : restingGas_(c.restingGas, r), movingGas_(c.movingGas, r), piston_(c.piston, r), v1Mark_(c.v1Mark, r),
      v2MarkCylinder_(c.v2MarkCylinder, r), v2MarkDiagram_(c.v2MarkDiagram, r),
      heaterClosed_(c.heaterValveClosed, r), heaterOpen_(c.heaterValveOpen, r),
      coolerClosed_(c.coolerValveClosed, r), coolerOpen_(c.coolerValveOpen, r),
      heatIn_(c.heatInArrow, r), heatOut_(c.heatOutArrow, r)
{
}

// The pointers lead to this object's own members, so they don't follow a copy or a move of it.
teplobeh::ApparatusElements ApparatusWidgets::elements()
{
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

void LabelText::setText(const QString& text)
{
    // Asked once, at the first call; the answer then holds for every label.
    static const bool asQLabel = benchWithout("glyphs");
    // Null for a plain QLabel, which takes the ordinary path even during a tick.
    auto* readout = asQLabel ? nullptr : dynamic_cast<ReadoutLabel*>(label_);
    if (!repaint_.collecting() || !readout) {
        label_->setText(text);
        return;
    }
    // The text is set first, since that call yields the rectangle to paint; an empty one adds
    // nothing to the tick.
    repaint_.add(readout, readout->setTextQuietly(text));
}

ReadoutLabels::ReadoutLabels(const MainWindowControls& c, DirectRepaint& r)
    : heaterTemperature_(c.heaterTemperatureText, r), coolerTemperature_(c.coolerTemperatureText, r),
      largestVolume_(c.largestVolumeText, r), temperature_(c.temperatureReadout, r),
      volume_(c.volumeReadout, r), pressure_(c.pressureReadout, r), work_(c.workReadout, r),
      heatFromHeater_(c.heatFromHeater, r), heatToCooler_(c.heatToCooler, r), efficiency_(c.efficiency, r)
{
}

teplobeh::ReadoutTargets ReadoutLabels::targets()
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
