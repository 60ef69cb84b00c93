// Captions that more than one window shows.
#pragma once

#include <QString>

// A stop or cancel button's caption while its long operation is asked to
// end: the scan and the blind search read it as their flag.
inline const QString WaitingCaption = QStringLiteral("ожидайте");
