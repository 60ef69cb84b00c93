// The level window.
#pragma once

#include "platform/form.h"

class TForm5 : public platform::TForm {
    Q_OBJECT
public:
    TForm5();
};

extern TForm5 *Form5;
