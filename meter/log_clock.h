// The date and time of a signal-log line as the user's regional settings
// write them: the short date, and the long time without a zone.
#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QTime>

namespace meter {

QString logDateText(const QDate &date, const QLocale &locale);
QString logTimeText(const QTime &time, const QLocale &locale);

}  // namespace meter
