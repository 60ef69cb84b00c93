#include "Unit3.h"

TForm3 *Form3 = nullptr;

TForm3::TForm3() : TForm("Form3", QStringLiteral("Слепой поиск (только для DVB-S QPSK)"), Border::FixedSingle, QSize(480, 520)) {}
