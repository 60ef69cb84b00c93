// The main window's way into the blind search.
#include "Unit3.h"
#include "receiver_binding.h"
#include "zorv.h"
#include "zorv_state.h"

// The search loads and initialises the receiver itself at each start, so
// the main window lets it go first; its timers keep running.
void TForm1::SpeedButton4Click()
{
    zorv::ReleaseDevCtl(zorv::state().DeviceLib);
    hide();
    Form3->show();
}
