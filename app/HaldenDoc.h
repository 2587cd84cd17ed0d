// The document of every page frame: the page file it was opened from.
#pragma once

#include "view/pagefile/KtDoc.h"

#include <cstdint>
#include <string>
#include <vector>

class CHaldenDoc : public CKtDoc {
public:
    // The page file's bytes as read; the page framework reads the page from them.
    const std::vector<std::uint8_t>& GetPageBytes() const { return m_pageBytes; }

    bool load(const std::vector<std::uint8_t>& bytes) override;
    bool store(std::vector<std::uint8_t>& bytes) const override;
    void deleteContents() override { m_pageBytes.clear(); }

    // Saves only pages that may be saved: never a page shown as view type 30058, otherwise
    // a page with a page id or of view kind 4 or 5. False when refused or when saving fails.
    bool DoSave(const std::string& path, bool replace);
    bool doSave(const std::string& path, bool replacePath = true) override { return DoSave(path, replacePath); }

private:
    std::vector<std::uint8_t> m_pageBytes;
};

// The view type whose pages are never saved.
inline constexpr std::uint16_t kViewTypeUnsavable = 30058;

// Enters the document class in the class registry (start-up, before the templates).
void RegisterHaldenDocClass();
