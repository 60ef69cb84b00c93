// The viewer's one window: an address of four fields, connect and
// disconnect, and the two large figures that the poll timer refreshes.
#pragma once

#include "platform/form.h"
#include "platform/graphic_label.h"
#include "platform/hitimer.h"
#include "platform/http_client.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

class TForm1 : public platform::TForm {
    Q_OBJECT
public:
    TForm1();

    QFrame *Shape1;
    platform::TLMDGraphicLabel *LMDGraphicLabel3;
    platform::TLMDGraphicLabel *LMDGraphicLabel4;
    platform::TLMDGraphicLabel *LMDGraphicLabel1;
    platform::TLMDGraphicLabel *LMDGraphicLabel2;
    QFrame *Panel3;
    QLabel *Label1;
    QLineEdit *Edit1;
    QLineEdit *Edit2;
    QLineEdit *Edit3;
    QLineEdit *Edit4;
    QToolButton *SpeedButton1;
    QToolButton *SpeedButton2;
    platform::TIdHTTP IdHTTP1;
    platform::TLMDHiTimer *LMDHiTimer1;

    // "Подключиться": start polling the typed address.
    void SpeedButton1Click();
    // One poll: fetch the document and show its two figures.
    void LMDHiTimer1Timer();
    // "Разорвать": stop polling and drop the connection.
    void SpeedButton2Click();
};

// The main window, created by the program block.
extern TForm1 *Form1;
