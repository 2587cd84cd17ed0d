// Finding running programs by name, and starting the sibling tool Tolland.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Adds the path and id of every running process whose program path contains one of the names
// (case-sensitive) to the arrays; 0 when an array is null. Returns the number of paths in the
// path array.
int FindProcessesByName(const std::vector<std::string>& names, std::vector<std::string>* paths,
                        std::vector<uint32_t>* processIds);

// Hands a file to the sibling tool Tolland: to its running window when there is one, else by
// starting the tool with "/file:<path>" and "/HWND:<window>".
void StartTollandTool(const std::string& filePath, uint32_t window);
