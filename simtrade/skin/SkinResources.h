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
