/*
 * Hands each event to Qt, then clears the upper vector state and returns Qt's own answer.
 */
#include "Application.h"

#include "platform/core/VectorState.h"

Application::Application(int& argc, char** argv) : QApplication(argc, argv) { ClearUpperVectorState(); }

bool Application::notify(QObject* receiver, QEvent* event) {
    const bool bHandled = QApplication::notify(receiver, event);
    ClearUpperVectorState();
    return bHandled;
}
