#include "Unit4.h"

TForm4 *Form4 = nullptr;

TForm4::TForm4() : TForm("Form4", QStringLiteral("Графическое представление сигнала"), Border::FixedToolWindow, QSize(857, 640)) {}
