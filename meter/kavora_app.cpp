/*
 * Creates the program's seven global windows and destroys them in reverse order.
 */
#include "kavora_app.h"

#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "Unit5.h"
#include "Unit6.h"
#include "Unit7.h"
#include "platform/application.h"
#include "zorv.h"

#include <QGuiApplication>
#include <utility>

namespace kavora {

void createWindows()
{
    platform::setApplicationTitle(QStringLiteral("Velmora Skylance"));
    QGuiApplication::setDesktopFileName(QStringLiteral("kavora"));
    // The main window comes first, so its creation handler runs before any other window exists.
    Form1 = new TForm1;
    Form2 = new TForm2;
    Form3 = new TForm3;
    Form4 = new TForm4;
    Form5 = new TForm5;
    Form6 = new TForm6;
    Form7 = new TForm7;
}

void destroyWindows()
{
    // Each global is set to null before its window is deleted, and the main window goes last.
    delete std::exchange(Form7, nullptr);
    delete std::exchange(Form6, nullptr);
    delete std::exchange(Form5, nullptr);
    delete std::exchange(Form4, nullptr);
    delete std::exchange(Form3, nullptr);
    delete std::exchange(Form2, nullptr);
    delete std::exchange(Form1, nullptr);
}

}  // namespace kavora
