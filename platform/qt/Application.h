#pragma once
// The application object of the program, and of its tests and benchmarks.
//
// Qt's start-up, and its drawing (filling and converting pictures, painting
// widgets), leave the upper halves of the processor's 256-bit vector
// registers in use on the thread (VectorState.h): the program's own
// floating point then runs several times slower until something clears
// them. The application clears them once it is made, and after every
// event it delivers, so that each command, and the work between one paint
// and the next, starts clear.

#include <QApplication>

class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};
