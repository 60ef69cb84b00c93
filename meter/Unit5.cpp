/*
 * Builds the level window, which stays on top: a background shape, two headings, a green separator
 * panel and the two level figures. Closing the window only records in the shared zorv state that
 * the user closed it.
 */
#include "Unit5.h"

#include "platform/controls.h"
#include "zorv_state.h"

TForm5 *Form5 = nullptr;

namespace {

// A tool window's small caption bar and thin sizing frame around the
// client area of the 1014 x 483 window.
constexpr QSize ClientSize{1006, 456};

const QColor MoneyGreen{192, 220, 192};

}  // namespace

TForm5::TForm5()
    : TForm("Form5", QStringLiteral("Уровни сигнала"), Border::SizeableToolWindow, ClientSize)
{
    setStayOnTop(true);
    Shape1 = new platform::TShape(this, "Shape1", QColor(240, 251, 255));
    LMDGraphicLabel3 =
        platform::makeFigureHeading(this, "LMDGraphicLabel3", QStringLiteral("СИГНАЛ (L)"), QRect(120, 376, 320, 48));
    LMDGraphicLabel4 =
        platform::makeFigureHeading(this, "LMDGraphicLabel4", QStringLiteral("КАЧЕСТВО (Q)"), QRect(656, 376, 320, 48));
    Panel3 = platform::makePanel(this, "Panel3", QRect(494, 8, 9, 409));
    QPalette green = Panel3->palette();
    // The Window colour only shows because setAutoFillBackground is turned on below.
    green.setColor(QPalette::Window, MoneyGreen);
    Panel3->setPalette(green);
    Panel3->setAutoFillBackground(true);
    LMDGraphicLabel1 = platform::makeLevelFigure(this, "LMDGraphicLabel1", QRect(10, -56, 457, 490));
    LMDGraphicLabel2 = platform::makeLevelFigure(this, "LMDGraphicLabel2", QRect(510, -65, 457, 490));

    OnClose = [this] { FormClose(); };
}

// Records the user's close in shared state, where the monitoring tick reads it.
void TForm5::FormClose() { zorv::state().LevelWindowState = zorv::LevelWindow::ClosedByUser; }
