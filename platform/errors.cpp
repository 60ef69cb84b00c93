/*
 * Wraps the shared wording table's inOutWords in a QString for the Qt side.
 */
#include "errors.h"

#include "errno_text.h"

namespace platform {

QString inOutErrorText(int errnoValue) { return QString::fromStdString(inOutWords(errnoValue)); }

}  // namespace platform
