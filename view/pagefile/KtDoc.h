// The page document base: a page file read and written whole; page documents keep no title.
#pragma once

#include "platform/frame/Document.h"

#include <string>

class CKtDoc : public plat::Document {
public:
    // Pages show their own titles; the document's stays as it is.
    void SetTitle(const std::string&) {}
};
