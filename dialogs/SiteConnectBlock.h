// The site a server kind is set to reach, as the communication settings give it: what a window
// with connections of its own connects to.
#pragma once

struct CommConnectInfo;

// Fills the block with the current site of the server kind in Setting/Communication.ini; kind -1
// is the kind CountEnabledMarkets gives. False (the block untouched) when the kind has none.
bool LoadSiteConnectBlock(CommConnectInfo& block, int kind);
