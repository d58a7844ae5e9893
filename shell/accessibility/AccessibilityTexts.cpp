#include "shell/accessibility/AccessibilityTexts.h"

#include <array>
#include <cstdlib>

namespace teplobeh {

namespace {

// The cube of "dm³" is drawn on screen as a separate raised label.
const QString cubicDecimetre = QStringLiteral("dm³");

} // namespace

QString temperatureSettingValue(int kelvins)
{
    return QStringLiteral("%1 K").arg(kelvins);
}

QString volumeSettingValue(int thousandths, QChar decimalSeparator)
{
    const QString sign = thousandths < 0 ? QStringLiteral("-") : QString();
    const int magnitude = std::abs(thousandths);
    return QStringLiteral("%1%2%3%4 %5")
        .arg(sign)
        .arg(magnitude / 1000)
        .arg(decimalSeparator)
        .arg(magnitude % 1000, 3, 10, QLatin1Char('0'))
        .arg(cubicDecimetre);
}

QString speedSettingValue(int level)
{
    static const std::array<QString, 3> words = {
        QStringLiteral("pomalá"), QStringLiteral("střední"), QStringLiteral("rychlá")};
    if (level < 0 || level >= static_cast<int>(words.size()))
        return QString::number(level);
    return words[static_cast<std::size_t>(level)];
}

QString readoutValue(const QString& shownText, const QString& unit)
{
    const QString text = shownText.trimmed();
    if (text.isEmpty())
        return text;
    if (text.startsWith(QLatin1Char('?')))
        return QStringLiteral("nezjištěno");
    if (unit.isEmpty())
        return text;
    // The label of a chosen volume already ends in "dm"; its "3" is the separate raised label.
    if (unit == cubicDecimetre && text.endsWith(QStringLiteral(" dm")))
        return text + QStringLiteral("³");
    if (text.endsWith(QLatin1Char(' ') + unit))
        return text;
    return text + QLatin1Char(' ') + unit;
}

} // namespace teplobeh
