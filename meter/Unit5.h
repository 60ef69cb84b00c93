// The level window: the two large figures of level (L) and quality (Q)
// that the monitoring tick fills. Closing it tells the tick to end
// monitoring.
#pragma once

#include "platform/form.h"
#include "platform/graphic_label.h"
#include "platform/shape.h"

#include <QFrame>

class TForm5 : public platform::TForm {
    Q_OBJECT
public:
    TForm5();

    platform::TShape *Shape1;
    platform::TLMDGraphicLabel *LMDGraphicLabel3;
    platform::TLMDGraphicLabel *LMDGraphicLabel4;
    QFrame *Panel3;
    platform::TLMDGraphicLabel *LMDGraphicLabel1;
    platform::TLMDGraphicLabel *LMDGraphicLabel2;

    // The user's close: the window hides and the next tick ends monitoring.
    void FormClose();
};

// Created hidden by the program block, lives until the program ends.
extern TForm5 *Form5;
