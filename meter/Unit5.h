// The level window.
#pragma once

#include "platform/form.h"
#include "platform/graphic_label.h"

class TForm5 : public platform::TForm {
    Q_OBJECT
public:
    TForm5();
    platform::TLMDGraphicLabel *LMDGraphicLabel1;
    platform::TLMDGraphicLabel *LMDGraphicLabel2;
};

extern TForm5 *Form5;
