/*
 * Turns worksheet content into a PDF and delivers it: under WebAssembly as bytes the browser
 * downloads, elsewhere as a file at the path the injected question returns. The outcome comes back
 * as a translated sentence to display, or as an empty string when no path was chosen.
 */
#include "shell/window/WorksheetExport.h"

#include "shell/worksheet/WorksheetPdf.h"

#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

namespace teplobeh {

QString WorksheetExport::askWithDialog(QWidget* parent, const QString& proposedPath)
{
    return QFileDialog::getSaveFileName(parent, tr("Uložit pracovní list"), proposedPath,
                                        tr("Dokument PDF (*.pdf)"));
}

WorksheetExport::WorksheetExport(AskForFile ask) : ask_(std::move(ask)) {}

QString WorksheetExport::proposedPath(const QString& fileName)
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(fileName);
}

QString WorksheetExport::offer(QWidget* parent, const WorksheetContent& content, const QString& fileName) const
{
    // This only stores the content; the drawing happens in bytes() or save(), so a cancelled
    // dialog draws nothing.
    const WorksheetPdf sheet(content);
#ifdef Q_OS_WASM
    // The browser has no files of the user's to write: the page offers the bytes to download.
    Q_UNUSED(parent);
    const QByteArray pdf = sheet.bytes();
    // bytes() returns an empty array when drawing fails, so no broken file is offered.
    if (pdf.isEmpty())
        return tr("Pracovní list se nepodařilo vytvořit.");
    QFileDialog::saveFileContent(pdf, fileName);
    return tr("Pracovní list %1 je nabídnut ke stažení.").arg(fileName);
#else
    const QString path = ask_(parent, proposedPath(fileName));
    if (path.isEmpty())
        return {};
    QString why;
    if (!sheet.save(path, &why))
        return tr("Pracovní list nelze uložit do %1: %2").arg(QDir::toNativeSeparators(path), why);
    return tr("Pracovní list je uložen v %1.").arg(QDir::toNativeSeparators(path));
#endif
}

} // namespace teplobeh
