// The DVB-S2 FEC list window.
#pragma once

#include "platform/form.h"

class TForm6 : public platform::TForm {
    Q_OBJECT
public:
    TForm6();
};

extern TForm6 *Form6;
