// The DVB-S2 FEC list window: the FEC trial writes into it; it has no code
// of its own.
#pragma once

#include "platform/form.h"
#include "platform/list_view.h"


class TForm6 : public platform::TForm {
    Q_OBJECT
public:
    TForm6();

    platform::LineListView *ListBox1;
};

// Created hidden by the program block, lives until the program ends.
extern TForm6 *Form6;
