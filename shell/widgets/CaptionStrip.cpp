#include "shell/widgets/CaptionStrip.h"

#include "shell/pictures/Picture.h"

#include <QFontMetrics>

namespace teplobeh {

namespace {

// As large as two lines of the longest caption allow in the band beside the results; the
// projector mode scales it with the rest of the program for the back of the classroom.
constexpr int kCaptionFontPixels = 20;
// Black around the text, so it stands clear of whatever the band covers.
constexpr int kMarginPixels = 4;

} // namespace

CaptionStrip::CaptionStrip(QWidget* parent) : QLabel(parent)
{
    loadEmbeddedFonts();
    QFont font(arialFontFamily());
    font.setPixelSize(kCaptionFontPixels);
    setFont(font);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::black);
    colours.setColor(QPalette::WindowText, Qt::white);
    setPalette(colours);
    setAutoFillBackground(true);
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    setMargin(kMarginPixels);
    setTextFormat(Qt::PlainText);
    setAccessibleDescription(QStringLiteral("Titulky mluveného komentáře"));
    hide();
}

void CaptionStrip::showCaption(const QString& text)
{
    if (text.isEmpty()) {
        hide();
        return;
    }
    // Shown before the text is set, so a screen reader is told of it as something on screen.
    show();
    raise();
    setText(text);
}

int CaptionStrip::twoLineHeight() const
{
    const QFontMetrics metrics(font());
    return 2 * metrics.lineSpacing() + 2 * margin();
}

} // namespace teplobeh
