// The signal log window.
#pragma once

#include "platform/form.h"

class TForm7 : public platform::TForm {
    Q_OBJECT
public:
    TForm7();
};

extern TForm7 *Form7;
