// A report list's column definitions and the set and order of its shown columns, kept per list
// name in Setting/Gfx-Column.ini.
#pragma once

#include <string>
#include <vector>

class CGfxListCtrl;

class CGfxColumnManager {
public:
    // One column definition; ids equal positions in the lists SetupList makes.
    class CGfxColumn {
    public:
        virtual ~CGfxColumn() = default;
        int id = 0;
        int align = 0;  // 0 left, 1 right, 2 centre
        int width = 0;
        int image = 0;  // header image with GFXC_HEADERIMAGE; -1 none
        int dwData = 0; // GFXC_* flags
        std::string text;
        std::string textDt;
        std::string descr;
    };

    CGfxColumnManager();
    // The displayed ids and every definition; the list name stays empty.
    CGfxColumnManager(const CGfxColumnManager& other);
    CGfxColumnManager& operator=(const CGfxColumnManager&) = delete;
    virtual ~CGfxColumnManager();

    // Strings may be null. The new definition's position.
    int DefineColumn(int id, const char* text, const char* textDt, int align, int width, int dwData,
                     int image, const char* descr);
    // False (and an empty order) for a count of 0 or less.
    bool SetDisplayedColumns(int count, const int* ids);
    int FindColumn(int id) const;
    int FindDisplayedColumn(int id) const;
    bool IsColumnDisplayed(int id) const { return FindDisplayedColumn(id) >= 0; }

    void LoadLayout(const std::string& name);
    void SaveLayout(const std::string& name);
    void DeleteSavedLayout();

    // Re-creates the list's columns and masks; false when the list has no header.
    bool ApplyToList(CGfxListCtrl& list);
    // Display order and widths back from the list's header; false without a header.
    bool ReadFromHeader(CGfxListCtrl& list);
    void SaveIfNamed(CGfxListCtrl& list);

    std::string iniPath;
    int columnCount = 0;
    std::vector<CGfxColumn> columns;
    int displayedCount = 0;
    std::vector<int> displayedIds;
    std::string listName;

private:
    std::string SectionOf(const std::string& name) const;
};
