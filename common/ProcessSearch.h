// Finding running programs by name, and starting the sibling tool Tolland.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Adds the path and id of every running process whose program path contains one of the names
// (case-sensitive) to the arrays; 0 when an array is null. Returns the number of paths in the
// path array.
int FindProcessesByName(const std::vector<std::string>& names, std::vector<std::string>* paths,
                        std::vector<uint32_t>* processIds);

// The copy-data record that hands a file to a running Tolland window (kind 0x2000, 136 bytes).
constexpr int kTollandCopyDataKind = 0x2000;
constexpr size_t kTollandRecordSize = 136;
constexpr size_t kTollandPathBytes = 128;
std::string BuildTollandFileRecord(const std::string& filePath, uint32_t window);

// Hands a file to the sibling tool Tolland: to its running window when there is one, else by
// starting the tool with "/file:<path>" and "/HWND:<window>".
void StartTollandTool(const std::string& filePath, uint32_t window);
