#pragma once

#include "views/WorksheetContent.h"

#include <QByteArray>
#include <QString>

class QIODevice;
class QPainter;
class QPdfWriter;
class QRectF;

namespace teplobeh {

// The worksheet as a two-page A4 PDF: page 1 for the pupils (the settings, the p–V diagram,
// the table with the states filled, the questions with room to write), page 2 for the teacher
// (the table filled, each answer with its working). Drawn in vectors with the program's own
// Liberation Sans, embedded in the file, so the text can be selected and searched.
// Needs a QGuiApplication: the fonts are registered with it.
class WorksheetPdf {
public:
    explicit WorksheetPdf(WorksheetContent content);

    // Writes the PDF into `device`, open for writing; false if painting could not start.
    bool write(QIODevice& device) const;
    // The whole PDF in memory (the browser offers it as a download).
    QByteArray bytes() const;
    // Writes `path` whole or not at all: a file beside it, renamed once complete. On failure
    // `error` (if given) says why, and nothing is left at `path` or beside it.
    bool save(const QString& path, QString* error = nullptr) const;

private:
    void drawPupilsPage(QPainter& painter) const;
    void drawTeachersPage(QPainter& painter) const;
    double drawHeading(QPainter& painter, const QString& title) const;
    void drawDiagram(QPainter& painter, const QRectF& box) const;
    double drawStatesTable(QPainter& painter, double left, double top, double width) const;
    double drawEnergiesTable(QPainter& painter, double left, double top, double width, bool filled) const;

    WorksheetContent content_;
};

} // namespace teplobeh
