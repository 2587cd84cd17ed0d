#include "host/pagefile/PageFile.h"

#include "host/pagefile/PageClasses.h"
#include "platform/base/Archive.h"

#include <bit>
#include <cstring>
#include <string_view>

namespace {

int g_nPageFileVersion = kPageFileVersion;

// Page files nest panes and tabs; a deeper file is refused rather than recursed into.
constexpr int kMaxPageDepth = 64;
constexpr std::uint8_t kFirstPaneFlag = 1;
constexpr std::uint8_t kSecondPaneFlag = 2;
constexpr int kSmallScreenWidth = 800;
constexpr int kSmallScreen[2] = {800, 600};
constexpr int kLargeScreen[2] = {1024, 768};
constexpr int kPlacedRightMargin = 40;
constexpr int kPlacedBottomMargin = 130;

bool isClass(std::string_view cls, std::initializer_list<std::string_view> names)
{
    for (std::string_view n : names)
        if (cls == n) return true;
    return false;
}
bool isSplitUnitClass(std::string_view cls) { return isClass(cls, {"CKtSplitViewBase", "COstSplitViewInfo"}); }
bool isTabManagerClass(std::string_view cls)
{
    return isSplitUnitClass(cls) || isClass(cls, {"CKtTabManagerView", "CKtHtmlManView"});
}

struct PageFileIo {
    plat::Archive& ar;
    const PageFileHooks& hooks;
    int depth = 0;
    bool chartBroken = false;  // loading: a chart record failed to parse

    bool storing() const { return ar.isStoring(); }

    bool flag(bool& on, std::uint8_t value = 1)
    {
        if (storing()) {
            ar.writeU8(on ? value : 0);
            return ar.ok();
        }
        std::int8_t read = 0;
        if (!ar.readI8(read)) return false;
        on = read != 0;
        return true;
    }
    bool u32(std::uint32_t& v) { return storing() ? (ar.writeU32(v), ar.ok()) : ar.readU32(v); }
    bool i32(std::int32_t& v) { return storing() ? (ar.writeI32(v), ar.ok()) : ar.readI32(v); }
    bool u16(std::uint16_t& v) { return storing() ? (ar.writeU16(v), ar.ok()) : ar.readU16(v); }
    bool str(std::string& s) { return storing() ? (ar.writeString(s), ar.ok()) : ar.readString(s); }

    bool blob(std::shared_ptr<CPageFileBlob>& b, const PageFileNode& owner, bool multi)
    {
        bool present = b != nullptr;
        if (!flag(present)) return false;
        if (!present) {
            b.reset();
            return true;
        }
        if (!storing()) {
            const auto& make = multi ? hooks.makeMultiSettings : hooks.makeChart;
            b = make ? make(owner) : nullptr;
            if (!b) return false;  // its bytes can't be skipped
            if (b->Serialize(ar) && ar.ok()) return true;
            b.reset();
            chartBroken = !multi;
            return false;
        }
        return b->Serialize(ar) && ar.ok();
    }

    bool table(std::optional<PageTableRecord>& t)
    {
        bool present = t.has_value();
        if (!flag(present)) return false;
        if (!present) {
            t.reset();
            return true;
        }
        if (!t) t.emplace();
        if (GetPageFileVersion() < kPageVersionTable) return true;
        bool grid = t->grid.has_value();
        if (!flag(grid)) return false;
        if (!grid) {
            t->grid.reset();
            return true;
        }
        if (!t->grid) t->grid.emplace();
        return str(t->grid->columns) && str(t->grid->name);
    }

    bool tabList(PageDataRecord& d)
    {
        if (storing()) {
            const bool present = d.tabs.size() > 1;
            ar.writeU8(present ? 1 : 0);
            if (!present) return ar.ok();
            const int selected = d.selectedTab;
            const bool valid = selected >= 0 && selected < int(d.tabs.size());
            ar.writeU32(std::uint32_t(d.tabs.size() - (valid ? 1 : 0)));
            for (int i = 0; i < int(d.tabs.size()); ++i)
                if (i != selected && !tabRecord(d.tabs[i], d.pageClass)) return false;
            return ar.ok();
        }
        bool present = false;
        if (!flag(present)) return false;
        d.tabs.clear();
        d.selectedTab = -1;
        if (!present) return true;
        std::uint32_t count = 0;
        if (!ar.readU32(count)) return false;
        // Every tab record holds at least a length byte and a flag byte.
        if (count > ar.remaining() / 2) return false;
        for (std::uint32_t i = 0; i < count; ++i) {
            PageTabRecord tab;
            if (!tabRecord(tab, d.pageClass)) return false;
            d.tabs.push_back(std::move(tab));
        }
        return true;
    }

    bool tabRecord(PageTabRecord& tab, const std::string& ownerClass)
    {
        if (!str(tab.title)) return false;
        bool hasPage = tab.page != nullptr && isTabManagerClass(ownerClass);
        if (!flag(hasPage)) return false;
        if (!hasPage) return true;
        // A tab page read only into a tab manager; elsewhere its bytes can't be skipped.
        if (!storing() && !isTabManagerClass(ownerClass)) return false;
        if (!tab.page) tab.page = std::make_shared<PageLayoutRecord>();
        return layout(*tab.page);
    }

    bool layout(PageLayoutRecord& page)
    {
        if (!storing()) page.code = formula::FormulaParamInfo{};
        if (!page.code.Serialize(ar, GetPageFileVersion())) return false;
        if (!str(page.className)) return false;
        // A tab page whose class can't be made has data that can't be read: refuse the file.
        if (!storing() && !CanCreate(page.className)) return false;
        page.data.pageClass = page.className;
        return pageData(page.data) && u16(page.unit);
    }

    static bool CanCreate(const std::string& cls)
    {
        const PageViewClass* found = FindViewClass(cls);
        return found && found->creatable;
    }

    bool pageData(PageDataRecord& d, const PageFileNode* owner = nullptr)
    {
        if (++depth > kMaxPageDepth) return false;
        const bool ok = pageDataBody(d, owner);
        --depth;
        return ok;
    }

    bool pageDataBody(PageDataRecord& d, const PageFileNode* owner)
    {
        const std::string& cls = d.pageClass;
        if (isSplitUnitClass(cls) && d.innerPage) {
            if (!pageData(*d.innerPage)) return false;
        }
        PageFileNode none;
        if (!blob(d.chart, owner ? *owner : none, false)) return false;
        if (!i32(d.contentItem)) return false;
        if (GetPageFileVersion() >= kPageVersionTable && !table(d.table)) return false;
        if (isTabManagerClass(cls)) {
            if (!u32(d.tabStyle) || !flag(d.hasTabStrip)) return false;
            if (d.hasTabStrip && !tabList(d)) return false;
            if (cls == "CKtHtmlManView")
                for (std::string& s : d.htmlStrings)
                    if (!str(s)) return false;
        } else if (cls == "CViewInfo") {
            if (!u32(d.infoState)) return false;
            if ((d.infoState & 0xFF) != 0) {
                if (!d.infoSubPage) d.infoSubPage = std::make_shared<PageDataRecord>();
                if (!pageData(*d.infoSubPage)) return false;
            }
        } else if (cls == "CViewRight") {
            if (!u32(d.rightMode)) return false;
        }
        return true;
    }

    bool page(PageFileNode& n)
    {
        if (++depth > kMaxPageDepth) return false;
        const bool ok = pageBody(n);
        --depth;
        return ok;
    }

    bool pageBody(PageFileNode& n)
    {
        if (!u32(n.viewKind) || !u32(n.splitMode)) return false;
        if (!n.code.Serialize(ar, GetPageFileVersion())) return false;
        n.data.pageClass = n.pageClass;
        if (n.splitMode == 0) {
            if (!str(n.innerClass)) return false;
            if (GetPageFileVersion() >= kPageVersionInnerFlag) {
                bool named = !n.innerClass.empty();
                if (!flag(named)) return false;
                // Every page view's inner-view data is empty; an unknown class's may not be.
                if (!storing() && named && !n.innerClass.empty() && !FindViewClass(n.innerClass))
                    return false;
            }
            if (!storing() && isSplitUnitClass(n.pageClass)) {
                // The inner page a split unit made from the class name writes its data first.
                const bool made = CanCreate(n.innerClass) && n.innerClass != n.pageClass;
                if (made && !n.data.innerPage) n.data.innerPage = std::make_shared<PageDataRecord>();
                if (!made) n.data.innerPage.reset();
                if (n.data.innerPage) n.data.innerPage->pageClass = n.innerClass;
            }
            if (!pageData(n.data, &n) || !u16(n.unit)) return false;
        } else {
            for (std::uint32_t& g : n.geometry)
                if (!u32(g)) return false;
            if (!u16(n.unit)) return false;
            if (!storing() && n.splitMode != 1 && n.splitMode != 2) return true;  // no panes built
            for (int i = 0; i < 2; ++i) {
                bool present = n.panes[i] != nullptr;
                if (!flag(present, i == 0 ? kFirstPaneFlag : kSecondPaneFlag)) return false;
                if (!present) {
                    n.panes[i].reset();
                    continue;
                }
                if (!n.panes[i]) {
                    n.panes[i] = std::make_shared<PageFileNode>();
                    n.panes[i]->pageClass = "CKtSplitViewBase";
                }
                if (!page(*n.panes[i])) return false;
            }
        }
        if (n.pageClass == "CViewMulti") {
            if (!u32(n.multiMode)) return false;
            if (n.multiMode == kMultiModeSettings && !blob(n.multiSettings, n, true)) return false;
        }
        return true;
    }
};

} // namespace

int GetPageFileVersion() { return g_nPageFileVersion; }
void SetPageFileVersion(int version) { g_nPageFileVersion = version; }

std::array<std::uint32_t, 4> PackSplitGeometry(std::uint32_t mode, const SplitGeometry& g)
{
    const std::uint32_t ratio = std::bit_cast<std::uint32_t>(g.ratio);
    if (mode == 2) return {g.col0.pack(), ratio, g.col1.pack(), g.row0.pack()};
    return {ratio, g.row0.pack(), g.col0.pack(), g.row1.pack()};
}

SplitGeometry UnpackSplitGeometry(std::uint32_t mode, const std::array<std::uint32_t, 4>& g)
{
    SplitGeometry out;
    if (mode == 2) {
        out.col0 = PaneSize::unpack(g[0]);
        out.ratio = std::bit_cast<float>(g[1]);
        out.col1 = PaneSize::unpack(g[2]);
        out.row0 = PaneSize::unpack(g[3]);
        return out;
    }
    out.ratio = std::bit_cast<float>(g[0]);
    out.row0 = PaneSize::unpack(g[1]);
    out.col0 = PaneSize::unpack(g[2]);
    out.row1 = PaneSize::unpack(g[3]);
    return out;
}

void CorrectFramePlacement(FramePlacement& p, int screenWidth)
{
    const int* screen = screenWidth <= kSmallScreenWidth ? kSmallScreen : kLargeScreen;
    if (p.left < 0 || p.left > screen[0]) {
        p.left = 0;
        p.right = screen[0] - kPlacedRightMargin;
    }
    if (p.top < 0 || p.top > screen[1]) {
        p.top = 0;
        p.bottom = screen[1] - kPlacedBottomMargin;
    }
}

bool SerializeFramePlacement(plat::Archive& ar, FramePlacement& p)
{
    std::uint32_t* u[] = {&p.length, &p.flags, &p.showCmd};
    std::int32_t* s[] = {&p.minX, &p.minY, &p.maxX, &p.maxY, &p.left, &p.top, &p.right, &p.bottom};
    if (ar.isStoring()) {
        for (auto* v : u) ar.writeU32(*v);
        for (auto* v : s) ar.writeI32(*v);
        return ar.ok();
    }
    FramePlacement read;
    std::uint32_t* ru[] = {&read.length, &read.flags, &read.showCmd};
    std::int32_t* rs[] = {&read.minX, &read.minY, &read.maxX, &read.maxY,
                          &read.left, &read.top, &read.right, &read.bottom};
    for (auto* v : ru)
        if (!ar.readU32(*v)) return false;
    for (auto* v : rs)
        if (!ar.readI32(*v)) return false;
    p = read;
    return true;
}

bool SerializePageRecord(plat::Archive& ar, PageFileNode& node, const PageFileHooks& hooks)
{
    PageFileIo io{ar, hooks};
    return io.page(node) && ar.ok();
}

bool SerializePageLayout(plat::Archive& ar, PageLayoutRecord& page, const PageFileHooks& hooks)
{
    PageFileIo io{ar, hooks};
    return io.layout(page) && ar.ok();
}

bool StorePageDocument(plat::Archive& ar, std::vector<PageFileNode>& pages, FramePlacement* frame)
{
    ar.writeU16(std::uint16_t(pages.size()));
    SetPageFileVersion(kPageFileVersion);
    ar.writeU16(std::uint16_t(kPageFileVersion));
    const PageFileHooks none;
    for (PageFileNode& page : pages)
        if (!SerializePageRecord(ar, page, none)) return false;
    if (frame && !SerializeFramePlacement(ar, *frame)) return false;
    return ar.ok();
}

PageDocumentRead LoadPageDocument(plat::Archive& ar, std::vector<PageFileNode>& pages,
                                  std::optional<FramePlacement>* frame, const PageFileHooks& hooks)
{
    std::uint16_t count = 0, version = 0;
    if (!ar.readU16(count) || !ar.readU16(version)) return PageDocumentRead::Failed;
    SetPageFileVersion(version);
    if (count != pages.size()) return PageDocumentRead::CountMismatch;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        PageFileIo io{ar, hooks};
        if (io.page(pages[i]) && ar.ok()) continue;
        if (!io.chartBroken) return PageDocumentRead::Failed;
        for (std::size_t later = i + 1; later < pages.size(); ++later) pages[later].unread = true;
        return PageDocumentRead::Ok;
    }
    if (frame) {
        FramePlacement placement;
        if (!SerializeFramePlacement(ar, placement)) return PageDocumentRead::Failed;
        *frame = placement;
    }
    return PageDocumentRead::Ok;
}
