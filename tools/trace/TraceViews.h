#pragma once

#include "views/CycleSession.h"
#include "views/StoredElement.h"

#include <QImage>
#include <QString>

#include <array>
#include <string>

namespace teplobeh::trace {

// A cycle session as the main window holds one, with the window's texts and cylinder kept in
// plain fields instead of widgets.
class TraceSession {
public:
    TraceSession();

    CycleSession& session() { return session_; }

    // The temperature, volume, pressure and work read-outs as CSV fields, each with a leading
    // comma.
    std::string readoutFields() const;
    // The three results likewise.
    std::string resultFields() const;

    QImage layer() const { return session_.diagram().raster(); }

private:
    struct Text : TextTarget {
        void setText(const QString& value) override { text = value; }
        QString text;
    };
    enum Label { heaterT, coolerT, largestV, temperature, volume, pressure, work,
                 heatFromHeater, heatToCooler, efficiency, labelCount };

    std::string fields(std::initializer_list<Label> labels) const;
    ReadoutTargets readoutTargets();
    ApparatusElements apparatusElements();

    std::array<Text, labelCount> texts_;
    std::array<StoredElement, 12> elements_;
    CycleSession session_;
};

} // namespace teplobeh::trace
