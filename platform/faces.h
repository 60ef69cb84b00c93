// The typefaces the windows name. Liberation Sans has Arial's metrics, so
// captions and chart texts keep Arial's widths; Impact has no free twin, and
// where it is missing the large figures fall back (graphic_label.h).
#pragma once

#include <QString>

namespace platform {

inline const QString SansFace = QStringLiteral("Liberation Sans");
inline const QString FigureFace = QStringLiteral("Impact");

}  // namespace platform
