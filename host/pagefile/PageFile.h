// The page file (.qte): the byte layout of a page document's pages, their split panes, tabs and
// page data, and the frame placement, written and read through the class library's archive.
#pragma once

#include "formula/data/FormulaParamInfo.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace plat {
class Archive;
}

// The version every page file is written with; gated fields test the process-wide current one.
inline constexpr int kPageFileVersion = 7;
inline constexpr int kPageVersionParams = 1;
inline constexpr int kPageVersionTable = 4;
inline constexpr int kPageVersionInnerFlag = 6;
inline constexpr std::uint16_t kNoUnitNumber = 0xFFFF;
inline constexpr std::int32_t kNoContentItem = -1;
inline constexpr std::uint32_t kMultiModeSettings = 512;
inline constexpr std::size_t kFramePlacementSize = 44;

int GetPageFileVersion();
void SetPageFileVersion(int version);

// The record of a pane container or of a multi-chart settings object: it writes and reads its
// own bytes, which the page file can't skip.
class CPageFileBlob {
public:
    virtual ~CPageFileBlob() = default;
    virtual bool Serialize(plat::Archive& ar) = 0;
};

struct PageGridRecord {
    std::string columns;  // the column layout as text
    std::string name;     // the column layout name
    bool operator==(const PageGridRecord&) const = default;
};

struct PageTableRecord {
    std::optional<PageGridRecord> grid;
    bool operator==(const PageTableRecord&) const = default;
};

struct PageDataRecord;
struct PageLayoutRecord;

struct PageTabRecord {
    std::string title;
    std::shared_ptr<PageLayoutRecord> page;  // a page view's tab in a tab manager page
};

// The page data chain: the base part and the additions of the page's class.
struct PageDataRecord {
    std::string pageClass;  // not stored: whose additions follow
    std::shared_ptr<CPageFileBlob> chart;
    std::int32_t contentItem = kNoContentItem;
    std::optional<PageTableRecord> table;  // version 4 on; nothing when there is no live table
    // Split units: the current inner page's data before their own.
    std::shared_ptr<PageDataRecord> innerPage;
    // Tab manager pages.
    std::uint32_t tabStyle = 0;
    bool hasTabStrip = false;
    std::vector<PageTabRecord> tabs;  // all tabs of the strip; the selected one is not stored
    int selectedTab = -1;
    // The browser manager page.
    std::array<std::string, 3> htmlStrings;
    // The info page: display state, and its current sub-page when the low byte is set.
    std::uint32_t infoState = 0;
    std::shared_ptr<PageDataRecord> infoSubPage;
    // The right-hand panel's mode.
    std::uint32_t rightMode = 0;
};

// A tab page in layout form.
struct PageLayoutRecord {
    formula::FormulaParamInfo code;
    std::string className;
    PageDataRecord data;
    std::uint16_t unit = kNoUnitNumber;
};

// One page record: single form (split mode 0) or split form with two panes.
struct PageFileNode {
    std::string pageClass;  // not stored: the page's own class
    std::uint32_t viewKind = 0;
    std::uint32_t splitMode = 0;
    formula::FormulaParamInfo code;
    std::string innerClass;  // single form: the class of the view that fills the page
    PageDataRecord data;
    std::uint16_t unit = kNoUnitNumber;
    std::array<std::uint32_t, 4> geometry{};
    std::array<std::shared_ptr<PageFileNode>, 2> panes;
    // Multi-chart pages.
    std::uint32_t multiMode = 0;
    std::shared_ptr<CPageFileBlob> multiSettings;
    // Not stored: a page after a chart record that could not be read; it keeps its default.
    bool unread = false;
};

// A pane's size field: current size in the low word, minimum in the high word.
struct PaneSize {
    std::uint16_t size = 0;
    std::uint16_t minimum = 0;
    std::uint32_t pack() const { return std::uint32_t(minimum) << 16 | size; }
    static PaneSize unpack(std::uint32_t v) { return {std::uint16_t(v), std::uint16_t(v >> 16)}; }
    bool operator==(const PaneSize&) const = default;
};

struct SplitGeometry {
    float ratio = 0;
    PaneSize row0, row1, col0, col1;
};

// G0..G3 of a split mode: mode 1 ratio, row 0, column 0, row 1; mode 2 column 0, ratio,
// column 1, row 0.
std::array<std::uint32_t, 4> PackSplitGeometry(std::uint32_t mode, const SplitGeometry& g);
SplitGeometry UnpackSplitGeometry(std::uint32_t mode, const std::array<std::uint32_t, 4>& g);

// What the reader asks of the pages it fills: the pane container a page's view kind builds
// and a multi-chart page's settings object. Without them a record that holds such data can't
// be read (it has no length to skip by) and the file is refused.
struct PageFileHooks {
    std::function<std::shared_ptr<CPageFileBlob>(const PageFileNode&)> makeChart;
    std::function<std::shared_ptr<CPageFileBlob>(const PageFileNode&)> makeMultiSettings;
};

// The frame's window placement: eleven DWORDs.
struct FramePlacement {
    std::uint32_t length = kFramePlacementSize;
    std::uint32_t flags = 0;
    std::uint32_t showCmd = 1;
    std::int32_t minX = 0, minY = 0, maxX = 0, maxY = 0;
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const FramePlacement&) const = default;
};

// A normal rectangle off the screen (800 x 600 up to 800 pixels wide, else 1024 x 768) moves
// to the left or top edge.
void CorrectFramePlacement(FramePlacement& placement, int screenWidth);

bool SerializeFramePlacement(plat::Archive& ar, FramePlacement& placement);
// A page record; pageClass of the node (and of its panes' nodes on reading) names the page's
// class. False on a short or refused record.
bool SerializePageRecord(plat::Archive& ar, PageFileNode& node, const PageFileHooks& hooks);

// A tab page in layout form (code, class, page data, unit). False on a short record or a class
// that can't be made.
bool SerializePageLayout(plat::Archive& ar, PageLayoutRecord& page, const PageFileHooks& hooks);

enum class PageDocumentRead { Ok, CountMismatch, Failed };

// The document record: page count, version, the pages and, with a frame, its placement.
bool StorePageDocument(plat::Archive& ar, std::vector<PageFileNode>& pages, FramePlacement* frame);
// The node list must hold the document's pages (their pageClass set); a count that differs
// reads nothing more. The frame's placement is read when frame is given. A chart record that
// ends early or doesn't parse has no length to skip by: that page keeps what came before it
// (kind, code, class) without the chart, the pages after it are marked unread, no placement is
// read, and the document still reads Ok.
PageDocumentRead LoadPageDocument(plat::Archive& ar, std::vector<PageFileNode>& pages,
                                  std::optional<FramePlacement>* frame, const PageFileHooks& hooks);
