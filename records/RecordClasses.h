#pragma once
// Makes the record classes known to the archive, so that a loading archive
// can create them from the class names it finds in a file. Called once at
// start-up and by the tests; calling it again does no harm.

void RegisterRecordClasses();
