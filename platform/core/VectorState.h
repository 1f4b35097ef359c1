#pragma once
// Qt's start-up (QGuiApplication's constructor, on every platform) and much
// of its drawing (filling and converting pictures, painting widgets) leave
// the upper halves of the processor's 256-bit vector registers in use on
// their thread, and do not clear them. On the processors this program runs
// on, every instruction of the older vector set (all of the program's own
// floating point, and much of the maths library's) then waits on those
// halves until something clears them: the measure of a drawing of many
// points took four times as long, and trigonometry in a loop eighteen.
//
// ClearUpperVectorState clears them on the calling thread (the application
// does so after every event it delivers); it does nothing where the
// processor has no such registers.

void ClearUpperVectorState();

// Whether the upper halves are in use on the calling thread, where the
// processor can tell (false where it cannot): tests check the application so.
bool UpperVectorStateInUse();
