// The dial-up road of the connect and disconnect operations: the phone-book entry the settings
// name is dialled before a connection opens, and the line the library dialled is offered for
// hanging up when a connection closes.
#pragma once

#include "common/settings/CommSettingsRecords.h"
#include "platform/ui/Messages.h"

#include <cstdint>
#include <string>

// At most this many phone-book entries and active connections are looked at.
constexpr std::size_t kDialupListLimit = 10;

// The entry to dial for a connect call: the system's auto-dial entry, the site record's entry,
// or none (empty), as the call's extra pointer, its proxy flag and the site's switches say.
std::string DialupEntryForConnect(const CommSiteInfo& site, bool proxyFromSettings, bool hasExtra);

// Makes sure the entry's line is up: 1 to go on with the connection (no entry, no dial-up
// library, no such entry in the phone book, or the line is up), 0 when the user cancelled the
// parameters or the dial failed.
int EnsureDialupLine(const std::string& entryName, plat::WindowId parent);

// When the line the library dialled is still up, asks whether to hang it up and does on yes.
void OfferDialupHangUp(plat::WindowId parent);

// The line the library dialled (0: none).
std::uint32_t DialledLine();
// Tests: forgets the dialled line without hanging up.
void ForgetDialledLineForTests();
