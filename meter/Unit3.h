// The blind-search window.
#pragma once

#include "platform/form.h"

class TForm3 : public platform::TForm {
    Q_OBJECT
public:
    TForm3();
};

extern TForm3 *Form3;
