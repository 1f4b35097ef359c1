/*
 * Sets up the application and message sink, then runs the event loop only if initialisation
 * succeeds.
 */
#include <ctime>

#include "app/VelmoraApp.h"
#include "platform/core/CrtRandom.h"
#include "platform/qt/Application.h"
#include "platform/qt/QtMessageSink.h"

int main(int argc, char** argv) {
    Application application(argc, argv);
    QtMessageSink messages("Velmora Corvessa");
    SetMessageSink(&messages);
    crt::srand(static_cast<unsigned>(std::time(nullptr)));

    // Declared last, so it is destroyed before the sink and the Application.
    CVelmoraApp theApp;
    if (!theApp.InitInstance()) return 1;
    return theApp.ExitInstance(application.exec());
}
