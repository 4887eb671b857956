#pragma once
// The shape library's part in the start-up: the file classes the global
// library tree makes and reads its files with.

// Registers the library's cell classes and installs the library tree's
// file maker; true.
bool RegisterLibraryCellClasses();
