// What a page view gives the page file: its record to store, and its rebuild from a record read.
#pragma once

#include "host/pagefile/PageFile.h"

#include <string>

class CPageFileView {
public:
    virtual ~CPageFileView() = default;
    // The runtime class name whose page-data additions the page writes.
    virtual std::string GetPageClassName() const = 0;
    // Fills the record from the page (current code, split panes, tabs, page data).
    virtual void StorePageNode(PageFileNode& node) = 0;
    // Rebuilds the page from a record read whole; false when the page can't take it.
    virtual bool LoadPageNode(const PageFileNode& node) = 0;
    // The pane container and multi-chart settings the page builds for a record being read.
    virtual PageFileHooks GetPageFileHooks() { return {}; }
};
