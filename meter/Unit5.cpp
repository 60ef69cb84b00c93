#include "Unit5.h"

#include "zorv_state.h"

TForm5 *Form5 = nullptr;

TForm5::TForm5() : TForm("Form5", QStringLiteral("Уровни сигнала"), Border::SizeableToolWindow, QSize(1006, 455))
{
    LMDGraphicLabel1 = new platform::TLMDGraphicLabel(this, "LMDGraphicLabel1", {10, -56, 457, 490});
    LMDGraphicLabel2 = new platform::TLMDGraphicLabel(this, "LMDGraphicLabel2", {510, -65, 457, 490});
    LMDGraphicLabel1->setCaption(QStringLiteral("100"));
    LMDGraphicLabel2->setCaption(QStringLiteral("100"));
    OnClose = [] { zorv::state().LevelWindowState = 5; };
}
