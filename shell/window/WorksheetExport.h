#pragma once

#include <QCoreApplication>
#include <QString>

#include <functional>

class QWidget;

namespace teplobeh {

struct WorksheetContent;

// Where a worksheet goes. On the desktop the user picks a file in a save dialog that proposes
// a name from the settings in the documents folder, and nothing is written unless a file is
// chosen; in the browser the PDF is offered as a download.
class WorksheetExport {
    Q_DECLARE_TR_FUNCTIONS(teplobeh::WorksheetExport)
public:
    // Asks where to save, starting from `proposedPath`; an empty answer means cancelled.
    using AskForFile = std::function<QString(QWidget* parent, const QString& proposedPath)>;
    // The platform's own save dialog (QFileDialog::getSaveFileName).
    static QString askWithDialog(QWidget* parent, const QString& proposedPath);

    explicit WorksheetExport(AskForFile ask = &WorksheetExport::askWithDialog);

    // `fileName` in the user's documents folder.
    static QString proposedPath(const QString& fileName);

    // Saves or offers the sheet; returns what the panel says about it (empty when cancelled).
    QString offer(QWidget* parent, const WorksheetContent& content, const QString& fileName) const;

private:
    AskForFile ask_;
};

} // namespace teplobeh
