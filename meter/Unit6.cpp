#include "Unit6.h"

#include "platform/controls.h"

TForm6 *Form6 = nullptr;

namespace {
constexpr QSize ClientSize{560, 420};
}  // namespace

TForm6::TForm6() : TForm("Form6", QStringLiteral("Поиск DVB-S2 fec"), Border::SizeableToolWindow, ClientSize)
{
    // Placed, not laid out: the list keeps its size when the window is resized.
    ListBox1 = platform::makeListBox(this, "ListBox1", QRect(QPoint(0, 0), ClientSize));
}
