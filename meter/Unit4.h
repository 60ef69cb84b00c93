// The chart window.
#pragma once

#include "platform/form.h"

class TForm4 : public platform::TForm {
    Q_OBJECT
public:
    TForm4();
};

extern TForm4 *Form4;
