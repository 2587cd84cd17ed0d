// The formula library's shared state: the maps shared with the main program and its allocator.
#pragma once

#include "formula/engine/SharedObjectTable.h"

#include <cstdint>
#include <string>

namespace formula {

class CMapVariabile;
struct FieldDictionary;

// Once per process: asks the main window for the shared objects (an array of pointers laid out
// as SharedObjectTable), or makes its own maps, fills the system-function map and records the
// maps as the engine's. The sender also carries the data source's later requests. Returns the
// formula map.
CMapVariabile* InitSharedObjects(const CompileDataSender& sendToMain);
bool SharedObjectsReady();
// Forgets the table taken, so the next InitSharedObjects asks again (tests that take it anew).
void ForgetSharedObjects();

// The table in force (after InitSharedObjects); the host entries are never null.
const SharedObjectTable& SharedObjects();
// The code map: the pointer the host's variable of entry 10 held when the table was taken (a
// string-keyed map of code texts to instrument records), or null.
void* SharedCodeMap();
// The host's field dictionary (entry 7), or null.
const FieldDictionary* SharedFieldDictionary();

// The main program's string of an id, asked through the host entries (the library keeps no
// string table): false and out unchanged when the host has none (or there is no host).
bool LoadHostString(uint32_t id, std::string& out);
bool LoadHostString(HostAllocFn alloc, HostFreeFn free, uint32_t id, std::string& out);

// Fills the system-function map; the function table provides it.
using SystemFunctionBuilder = void (*)(CMapVariabile*& functions);
void SetSystemFunctionBuilder(SystemFunctionBuilder builder);

} // namespace formula
