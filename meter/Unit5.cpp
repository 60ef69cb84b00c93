#include "Unit5.h"

#include "platform/controls.h"
#include "platform/faces.h"
#include "zorv_state.h"

TForm5 *Form5 = nullptr;

namespace {

// A tool window's small caption bar and thin sizing frame around the
// client area of the 1014 x 483 window.
constexpr QSize ClientSize{1006, 456};

const QColor Navy{0, 0, 128};
const QColor Blue{0, 0, 255};
const QColor MoneyGreen{192, 220, 192};

platform::TLMDGraphicLabel *makeCaption(QWidget *parent, const char *name, const QString &text, QPoint at)
{
    auto *label = new platform::TLMDGraphicLabel(parent, name, QRect(at, QSize(320, 48)));
    label->setFace(platform::SansFace, 32);
    label->setFontColor(Blue);
    label->setRaised(true);
    label->setGradientFill(QColor(255, 0, 0), QColor(255, 255, 0));
    label->setCaption(text);
    return label;
}

platform::TLMDGraphicLabel *makeFigure(QWidget *parent, const char *name, QPoint at)
{
    auto *label = new platform::TLMDGraphicLabel(parent, name, QRect(at, QSize(457, 490)));
    label->setFace(platform::FigureFace, 320);
    label->setFontColor(Navy);
    label->setRaised(true);
    label->setCaption(QStringLiteral("100"));
    return label;
}

}  // namespace

TForm5::TForm5()
    : TForm("Form5", QStringLiteral("Уровни сигнала"), Border::SizeableToolWindow, ClientSize)
{
    setStayOnTop(true);
    Shape1 = new platform::TShape(this, "Shape1", QColor(240, 251, 255));
    LMDGraphicLabel3 = makeCaption(this, "LMDGraphicLabel3", QStringLiteral("СИГНАЛ (L)"), {120, 376});
    LMDGraphicLabel4 = makeCaption(this, "LMDGraphicLabel4", QStringLiteral("КАЧЕСТВО (Q)"), {656, 376});
    Panel3 = platform::makePanel(this, "Panel3", QRect(494, 8, 9, 409));
    QPalette green = Panel3->palette();
    green.setColor(QPalette::Window, MoneyGreen);
    Panel3->setPalette(green);
    Panel3->setAutoFillBackground(true);
    LMDGraphicLabel1 = makeFigure(this, "LMDGraphicLabel1", {10, -56});
    LMDGraphicLabel2 = makeFigure(this, "LMDGraphicLabel2", {510, -65});

    OnClose = [this] { FormClose(); };
}

void TForm5::FormClose() { zorv::state().LevelWindowState = 5; }
