// kavora: the signal meter.
#include "kavora_app.h"
#include "zorv.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Only the main window's close ends the program.
    QApplication::setQuitOnLastWindowClosed(false);
    kavora::createWindows();
    Form1->show();
    const int code = QApplication::exec();
    // The main window owns the level server: destroying the windows stops
    // the server's threads before the program's statics go.
    kavora::destroyWindows();
    return code;
}
