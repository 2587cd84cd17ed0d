// The client's own skin pictures under Res/ of its folder: simple flat images drawn and saved
// at start when they are missing, so the windows always find what they ask the cache for.
#pragma once

#include <string>
#include <vector>

// The skin paths, relative to the client folder ("Res/Main/back.png" ...).
const std::vector<std::string>& SkinResourcePaths();
// Draws and saves every picture that is missing below workDir (existing files stay as they
// are); the number written.
int EnsureSkinResources(const std::string& workDir);
// Registers the client's three fonts with the cache, so GetFont(0) is "微软雅黑" 14 bold, 1 is 13
// and 2 is 18. Every window of the client calls it before using a font number: the ticket and
// the password window also live without the trading window. A second call changes nothing.
void AddClientFonts();
