// The main window's way into the blind search.
#include "Unit3.h"
#include "zorv.h"

// The search loads and initialises the receiver itself at each start, so
// the main window lets it go first; its timers keep running.
void TForm1::SpeedButton4Click()
{
    receiver_.release();
    hide();
    Form3->show();
}
