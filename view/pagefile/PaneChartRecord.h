// A page's chart record in the page file: the pane container's own bytes. It has no length of
// its own, so reading parses it by the layout of the container the page's view kind builds and
// keeps the bytes until the page has made its container.
#pragma once

#include "host/pagefile/PageFile.h"

#include <cstdint>
#include <memory>
#include <vector>

class CKtDrawObj;

class CPaneChartRecord : public CPageFileBlob {
public:
    // The record of a view's pane container to store; null when the page file keeps none for
    // the view kind or the container is not the one that kind reads back. Only the intraday
    // page's is stored; K-line records are read from files made elsewhere.
    static std::shared_ptr<CPaneChartRecord> ForPane(CKtDrawObj* pane, int viewKind);
    // The record to read for a page of this view kind; null when that kind keeps none.
    static std::shared_ptr<CPageFileBlob> ForNode(const PageFileNode& node);

    bool Serialize(plat::Archive& ar) override;
    // Hands the bytes read to the container the page built; false when it is of another kind.
    bool ApplyTo(CKtDrawObj* pane) const;

private:
    enum class Layout { None, Trend, Tech };
    static Layout LayoutOf(int viewKind);
    CPaneChartRecord(Layout layout, CKtDrawObj* pane) : m_layout(layout), m_pPane(pane) {}
    static bool Fits(Layout layout, const CKtDrawObj* pane);

    Layout m_layout;
    CKtDrawObj* m_pPane = nullptr;  // storing: not owned
    std::vector<std::uint8_t> m_bytes;
};
