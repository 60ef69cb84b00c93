/*
 * Formats signal-log dates with the locale's short date format, and times with its long time
 * format once the rules helper has removed the zone part.
 */
#include "log_clock.h"

#include "meter/rules/signal_log.h"

namespace meter {

QString logDateText(const QDate &date, const QLocale &locale) { return locale.toString(date, QLocale::ShortFormat); }

QString logTimeText(const QTime &time, const QLocale &locale)
{
    const std::string format = rules::timeFormatWithoutZone(locale.timeFormat(QLocale::LongFormat).toStdString());
    return locale.toString(time, QString::fromStdString(format));
}

}  // namespace meter
