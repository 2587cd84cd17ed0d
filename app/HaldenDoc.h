// The document of every page frame: a page document whose saves are refused for some pages.
#pragma once

#include "host/CommandIds.h"
#include "view/pagefile/KtDoc.h"

#include <cstdint>
#include <string>

class CHaldenDoc : public CKtDoc {
public:
    // Saves only pages that may be saved: never a page shown as view type 30058, otherwise
    // a page with a page id or of view kind 4 or 5. False when refused or when saving fails.
    bool DoSave(const std::string& path, bool replace);
    bool doSave(const std::string& path, bool replacePath = true) override { return DoSave(path, replacePath); }
};

// Enters the document class in the class registry (start-up, before the templates).
void RegisterHaldenDocClass();
