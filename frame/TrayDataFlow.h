// The tray icon's picture of the data flow: idle, flowing (three-step animation), connected,
// partly connected, down and offline, as the request and connection events report the rate.
#pragma once

#include "platform/paint/Image.h"

enum class TrayFlowIcon { TrayIconIdle, TrayIconFlow2, TrayIconConnected, TrayIconPartial, TrayIconDown, TrayIconOffline };

// Shows the rate on the status strip and sets the tray icon: rate 0 idle, 1 connected, another
// positive rate the next animation step, below 0 down (or partial when a configured kind is not
// connected); offline without a connected server kind. Two zeros in a row change nothing.
void ShowDataFlow(float rate);

// The picture of a state, drawn by the program (16 x 16).
const plat::Icon& GetTrayFlowIcon(TrayFlowIcon icon);

// Where the flow goes: the connection counts and the tray icon (the main frame's, which
// changes nothing while it is not shown). Tests install their own; null: the real ones.
class DataFlowHooks {
public:
    virtual ~DataFlowHooks() = default;
    // Connected server kinds; *notConnected the configured kinds that are not.
    virtual int CountConnections(int* notConnected);
    virtual void SetTrayIcon(TrayFlowIcon icon);
};
void SetDataFlowHooksForTests(DataFlowHooks* hooks);
// Back to the start: no rate yet, animation step 0.
void ResetDataFlowForTests();
