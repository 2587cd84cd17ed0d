// Writing a grid to a file: tab-separated text, comma-separated text or a picture of the window.
#pragma once

#include <string>

class CKtGridCtrl;

class GridExport {
public:
    explicit GridExport(CKtGridCtrl& grid) : m_grid(grid) {}
    GridExport(const GridExport&) = delete;
    GridExport& operator=(const GridExport&) = delete;

    // Kind 2: the window as a bitmap (0 saved, -1 after "保存失败"); else tab-separated text
    // (1 written, 0 not).
    int SaveAsText(const std::string& file, int kind);
    // Asks before overwriting a file; false when not written.
    bool SaveAsCsv(const std::string& file);
    bool SaveAsBitmap(const std::string& file);
    // The whole grid as text: every cell followed by sep, every line by lineEnd; CSV quotes
    // fields that need it.
    std::string CollectGridText(const char* sep, const char* lineEnd, bool csv);

private:
    CKtGridCtrl& m_grid;
};
