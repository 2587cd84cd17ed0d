// The document of every page frame: the page file it was opened from.
#pragma once

#include "platform/frame/Document.h"

#include <cstdint>
#include <vector>

class CHaldenDoc : public plat::Document {
public:
    // The page file's bytes as read; the page framework reads the page from them.
    const std::vector<std::uint8_t>& GetPageBytes() const { return m_pageBytes; }

    bool load(const std::vector<std::uint8_t>& bytes) override;
    bool store(std::vector<std::uint8_t>& bytes) const override;
    void deleteContents() override { m_pageBytes.clear(); }

private:
    std::vector<std::uint8_t> m_pageBytes;
};

// Enters the document class in the class registry (start-up, before the templates).
void RegisterHaldenDocClass();
