// The meter's program block, shared by kavora's main and the tests.
#pragma once

namespace kavora {

// Sets the application title and creates the seven windows in order: the
// main window first (its creation handler runs then, before any other
// window exists), then the six secondary windows, hidden.
void createWindows();

// Destroys the seven windows, the secondary ones first and the main window
// last (its level server's threads stop with it), and forgets them.
void destroyWindows();

}  // namespace kavora
