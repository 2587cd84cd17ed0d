// What a child frame does with the links of its info and service menus: one link value
// ("target;kind;..."), URLs, texts and order programs, the commentary favourites.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CKtChildFrame;

class FrameInfoLinks {
public:
    explicit FrameInfoLinks(CKtChildFrame& frame) : m_frame(frame) {}
    FrameInfoLinks(const FrameInfoLinks&) = delete;
    FrameInfoLinks& operator=(const FrameInfoLinks&) = delete;

    // Acts on one link value ("target;kind;...").
    int OpenInfoItem(const std::string& link, const std::string& section, const std::string& title);
    // The service-tree twin.
    int OpenServiceItem(const std::string& link, const std::string& section, const std::string& title);
    // A link of a URL, text or order-program kind (fields of the link value).
    int OpenInfoLink(CKtChildFrame* current, const std::vector<std::string>& fields, const std::string& section);
    // The commentary favourites of an info data sub-folder in the info browser; false when no
    // record was found.
    bool ShowCommentaryFavourites(const std::string& folder);
    bool OnInfoSecondBranch(std::int32_t id);
    // The code text of the active page's instrument (empty without one).
    std::string ActivePageCodeText();

private:
    CKtChildFrame& m_frame;
};
