// The application-level object of the embedded browser: it readies the engine before the
// application object exists and changes nothing in its behaviour.
#pragma once

class ClientApp {
public:
    // Readies the browser engine (before the application object is made); false when too late.
    static bool Initialise();
    // Every navigation proceeds.
    static bool OnBeforeNavigation() { return false; }
};
