#pragma once
// Opening web pages and folders with the system's opener.
//
// The opener (xdg-open, or the program named by STAVORA_OPENER) is started
// directly, never through a shell, with the address or path as its one
// argument, so no character of it can change the command.

class Web {
public:
    // Opens the address in the default browser; false when the opener could
    // not be started or the address is empty or reads as an option.
    bool OpenWebPage(const char* address) const;
};

// Starts the opener with one argument and does not wait for it; false when
// it could not be started. An argument beginning with "-" is refused.
bool WebRunOpener(const char* arg);
