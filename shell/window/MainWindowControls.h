#pragma once

class QLabel;
class QPushButton;
class QSlider;

namespace teplobeh {

class HoverPictureButton;
class LayerControl;
class PictureControl;
class ShapeControl;

// The main window's controls that the program works with, made by the layout table
// (MainWindowLayout.cpp) where their places, sizes and looks are written. Headings, units and
// other fixed decorations are made by the same table but have no member here.
struct MainWindowControls {
    // The p–V diagram: the background picture with the axes, and the layer drawn on it.
    PictureControl* background = nullptr;
    LayerControl* diagramLayer = nullptr;

    // The cylinder.
    PictureControl* piston = nullptr;
    ShapeControl* restingGas = nullptr;   // between the cylinder's end and V1
    ShapeControl* movingGas = nullptr;    // between V1 and the piston while a cycle runs
    ShapeControl* v1Mark = nullptr;
    ShapeControl* v2MarkCylinder = nullptr;
    ShapeControl* v2MarkDiagram = nullptr;
    ShapeControl* heaterValveClosed = nullptr;
    ShapeControl* heaterValveOpen = nullptr;
    ShapeControl* coolerValveClosed = nullptr;
    ShapeControl* coolerValveOpen = nullptr;
    PictureControl* heatInArrow = nullptr;
    PictureControl* heatOutArrow = nullptr;

    // The settings and the texts that show them.
    QSlider* heaterTemperature = nullptr;
    QSlider* coolerTemperature = nullptr;
    QSlider* largestVolume = nullptr;
    QSlider* animationSpeed = nullptr;
    QLabel* heaterTemperatureText = nullptr;
    QLabel* coolerTemperatureText = nullptr;
    QLabel* largestVolumeText = nullptr;
    QLabel* smallestVolumeText = nullptr;

    // The commands.
    QPushButton* startButton = nullptr;
    QPushButton* pauseButton = nullptr;   // "Pauza", or "Pokračovat" while paused
    QPushButton* resetButton = nullptr;
    PictureControl* closeBox = nullptr;
    HoverPictureButton* commentaryPlay = nullptr;
    HoverPictureButton* commentaryStop = nullptr;
    PictureControl* titlePicture = nullptr;

    // The running values and, after a cycle, its results.
    QLabel* temperatureReadout = nullptr;
    QLabel* volumeReadout = nullptr;
    QLabel* pressureReadout = nullptr;
    QLabel* workReadout = nullptr;
    QLabel* heatFromHeater = nullptr;
    QLabel* heatToCooler = nullptr;
    QLabel* efficiency = nullptr;
};

} // namespace teplobeh
