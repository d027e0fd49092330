#include "speech/Sapi4Steps.h"

#include "speech/SpeechAPIUnit.h"

#include <algorithm>

namespace sapi4steps {

int Step(int value, const Range &r, int direction, bool fiveEachSide)
{
    if (direction != 1 && direction != -1)
        throw ESpeechAPIException(QStringLiteral("Invalid IncrementValue"));
    int lower = r.minimum, upper = r.maximum, down = 0, up = 0;
    if (fiveEachSide) {
        upper = std::min(2 * r.defaultValue, r.maximum);
        up = std::max(1, (upper - r.defaultValue) / 5);
        upper = r.defaultValue + 5 * up;
        lower = std::max(r.defaultValue / 2, r.minimum);
        down = std::max(1, (r.defaultValue - lower) / 5);
        lower = r.defaultValue - 5 * down;
    } else {
        up = down = std::max(1, (r.maximum - r.minimum) / 30);
    }
    int g;
    if (direction > 0) {
        if (value >= upper)
            throw ESpeechAPIException(QStringLiteral("Maximum increment exceeded"));
        for (g = lower; g <= value;)
            g += g < r.defaultValue ? down : up;
    } else {
        if (lower >= value)
            throw ESpeechAPIException(QStringLiteral("Minimum increment exceeded"));
        for (g = upper; g >= value;)
            g -= g > r.defaultValue ? up : down;
    }
    return std::clamp(g, r.minimum, r.maximum);
}

QString NaturalVoicesVersion(const QString &product)
{
    QString version;
    for (const QChar c : product) {
        if (c.isDigit() || c == u'.')
            version += c;
        else if (c == u' ' && !version.isEmpty())
            break;
    }
    return version;
}

} // namespace sapi4steps
