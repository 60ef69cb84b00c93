#include "Unit6.h"

TForm6 *Form6 = nullptr;

TForm6::TForm6() : TForm("Form6", QStringLiteral("Поиск DVB-S2 fec"), Border::SizeableToolWindow, QSize(520, 420)) {}
