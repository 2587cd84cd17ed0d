// Module version stamps: a fixed marker, the module's role and its version as three
// zero-terminated strings in the module's data, and the scanner that reads them back.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The marker. Only the stamps keep it as it is: the scanner holds it scrambled and builds it at
// run time, so the marker occurs once in every module, the scanner's included. Use the macro
// nowhere else.
#define ORVEX_STAMP_MARKER "@OrvexModuleStamp#7Q2mXk9dRz4pLw8hNc3vTj6bYq5fGs1W@"

inline constexpr std::size_t kStampMarkerLength = 51;
inline constexpr std::size_t kStampDescriptionMax = 63; // bytes
inline constexpr std::size_t kStampVersionMax = 15;     // bytes

// The stamp of the module that compiles it (one per module); the linker keeps it unreferenced.
#define ORVEX_MODULE_STAMP(description, version)                                                  \
    static_assert(sizeof(ORVEX_STAMP_MARKER) - 1 == kStampMarkerLength);                          \
    static_assert(sizeof(description) - 1 <= kStampDescriptionMax);                               \
    static_assert(sizeof(version) - 1 <= kStampVersionMax);                                       \
    [[gnu::used, gnu::retain]] static const char kOrvexModuleStamp[] =                            \
        ORVEX_STAMP_MARKER "\0" description "\0" version;

// What a module's stamp says.
struct ModuleStampInfo {
    std::string description;
    std::string version;
};

// One stamped file of a scan.
struct ModuleVersionEntry {
    std::string fileName; // name only, without folder
    std::string version;  // at most kStampVersionMax bytes
};

// The marker, built now.
std::string ModuleStampMarker();
// Reads one module file: true when it is an ELF file holding the marker; the texts behind it
// (missing ones empty, longer ones cut to their limits) go to stamp.
bool ReadModuleStamp(const std::string& path, ModuleStampInfo& stamp);
// Appends an entry per stamped file matching a path with wildcards. "*.exe" stands for the
// folder's executable files and "*.dll" for its "*.so" files. False when nothing matches.
bool ScanModuleVersions(const std::string& pattern, std::vector<ModuleVersionEntry>& list);
