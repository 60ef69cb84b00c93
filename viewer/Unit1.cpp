/*
 * Builds the viewer's fixed-size window and ties its two buttons and its poll timer to the HTTP
 * client they share. Connect joins the four fields into an address, turns polling on and fetches
 * once without showing the reply. Each tick turns the timer off, fetches, cuts both figures out of
 * the reply and places them, and turns the timer on again only at its end. So any exception that
 * escapes a tick, such as a figure StrToInt refuses, leaves polling stopped. Only socket errors
 * produce the connection message; other client exceptions are dropped.
 */
#include "Unit1.h"

#include "platform/controls.h"
#include "platform/guard.h"
#include "platform/messages.h"
#include "platform/strtoint.h"
#include "viewer/reply_figures.h"

// Set by main before the window is shown.
TForm1 *Form1 = nullptr;

namespace {

const QColor moneyGreen(192, 220, 192);

QFrame *makeShape(QWidget *parent, const char *name, QRect place, const QColor &brush)
{
    auto *shape = new QFrame(parent);
    shape->setObjectName(QString::fromLatin1(name));
    shape->setGeometry(place);
    // The selector names this one frame, so frames created as its children do not take its colour.
    shape->setStyleSheet(QStringLiteral("QFrame#%1 { background-color: %2; border: 1px solid black; }")
                             .arg(QString::fromLatin1(name), brush.name()));
    return shape;
}

bool isSocketError(const platform::EIdException &error)
{
    // Errors are told apart by their message text; HTTP status failures and time-outs that lack
    // this text pass without a message.
    return error.message().contains(QLatin1String("Socket Error"));
}

}  // namespace

TForm1::TForm1()
    : platform::TForm("Form1", QStringLiteral("Orlo client 1.01"), Border::FixedSingle, QSize(1007, 396))
{
    Shape1 = makeShape(this, "Shape1", QRect(0, 0, 1007, 344), QColor(240, 251, 255));
    LMDGraphicLabel3 =
        platform::makeFigureHeading(this, "LMDGraphicLabel3", QStringLiteral("СИГНАЛ (L)"), QRect(120, 296, 280, 42));
    LMDGraphicLabel4 =
        platform::makeFigureHeading(this, "LMDGraphicLabel4", QStringLiteral("КАЧЕСТВО (Q)"), QRect(640, 296, 320, 42));
    // Created after the headings they overlap, the figures are later siblings and paint above
    // them.
    LMDGraphicLabel1 = platform::makeLevelFigure(this, "LMDGraphicLabel1", QRect(2, -40, 457, 370));
    LMDGraphicLabel2 = platform::makeLevelFigure(this, "LMDGraphicLabel2", QRect(517, -40, 457, 370));
    Panel3 = platform::makePanel(this, "Panel3", QRect(494, 8, 9, 328));
    Panel3->setStyleSheet(QStringLiteral("QFrame#Panel3 { background-color: %1; }").arg(moneyGreen.name()));
    Label1 = platform::makeLabel(this, "Label1", QStringLiteral("IP address"), QPoint(12, 362));
    Edit1 = platform::makeEdit(this, "Edit1", QRect(90, 358, 44, 24));
    Edit2 = platform::makeEdit(this, "Edit2", QRect(140, 358, 44, 24));
    Edit3 = platform::makeEdit(this, "Edit3", QRect(190, 358, 44, 24));
    Edit4 = platform::makeEdit(this, "Edit4", QRect(240, 358, 44, 24));
    setTabOrder(Edit1, Edit2);
    setTabOrder(Edit2, Edit3);
    setTabOrder(Edit3, Edit4);
    SpeedButton1 = platform::makeSpeedButton(this, "SpeedButton1", QStringLiteral("Подключиться"), QRect(310, 356, 130, 28));
    SpeedButton2 = platform::makeSpeedButton(this, "SpeedButton2", QStringLiteral("Разорвать"), QRect(450, 356, 130, 28));
    LMDHiTimer1 = new platform::TLMDHiTimer(this, "LMDHiTimer1", 1000);

    platform::onClick(SpeedButton1, this, &TForm1::SpeedButton1Click);
    platform::onClick(SpeedButton2, this, &TForm1::SpeedButton2Click);
    LMDHiTimer1->OnTimer = [this] { LMDHiTimer1Timer(); };
}

void TForm1::SpeedButton1Click()
{
    const QString address = Edit1->text() + QLatin1Char('.') + Edit2->text() + QLatin1Char('.') + Edit3->text() +
                            QLatin1Char('.') + Edit4->text();
    // Polling is switched on before the fetch, so a failure that is not a socket error, such as a
    // 500 answer, still leaves it on.
    LMDHiTimer1->setEnabled(true);
    try {
        IdHTTP1.Get(QStringLiteral("http://") + address);
    } catch (const platform::EIdException &error) {
        if (isSocketError(error)) {
            platform::ShowMessage(QStringLiteral("Ошибка соединения "));
            LMDHiTimer1->setEnabled(false);
        }
    }
}

void TForm1::LMDHiTimer1Timer()
{
    // Turned off first and back on only at the last line, so any exit by exception ends polling.
    LMDHiTimer1->setEnabled(false);
    QString reply;
    try {
        reply = IdHTTP1.Get(QStringLiteral("http://:80"));
    } catch (const platform::EIdException &error) {
        if (isSocketError(error))
            platform::ShowMessage(QStringLiteral("Ошибка соединения "));
    }
    // The client hands over the body byte for byte as Latin-1.
    const std::string bytes = reply.toLatin1().toStdString();

    const QString levelText = QString::fromLatin1(viewer::levelText(bytes));
    // The left edge is set before the caption and both come from the same text, for example "100"
    // gives 10.
    const int level = platform::StrToInt(levelText);  // not a number: the tick ends, polling stops
    LMDGraphicLabel1->setLeft(viewer::levelLeft(level));
    LMDGraphicLabel1->setCaption(levelText);

    const QString qualityText = QString::fromLatin1(viewer::qualityText(bytes));
    // Quality is read only after the level succeeded, so a bad quality stops polling with the new
    // level already shown.
    const int quality = platform::StrToInt(qualityText);
    LMDGraphicLabel2->setLeft(viewer::qualityLeft(quality));
    LMDGraphicLabel2->setCaption(qualityText);

    LMDHiTimer1->setEnabled(true);
}

void TForm1::SpeedButton2Click()
{
    LMDHiTimer1->setEnabled(false);
    // The timer is stopped before the client disconnects, so no tick runs in between.
    IdHTTP1.Disconnect();
}
