// The scan results window.
#pragma once

#include "platform/form.h"

class TForm2 : public platform::TForm {
    Q_OBJECT
public:
    TForm2();
};

extern TForm2 *Form2;
