#include "Unit7.h"

TForm7 *Form7 = nullptr;

TForm7::TForm7() : TForm("Form7", QStringLiteral("Логирование сигнала"), Border::FixedSingle, QSize(520, 420)) {}
