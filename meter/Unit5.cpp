#include "Unit5.h"

TForm5 *Form5 = nullptr;

TForm5::TForm5() : TForm("Form5", QStringLiteral("Уровни сигнала"), Border::SizeableToolWindow, QSize(1006, 455)) {}
