// The makers' open and save dialog: the platform's file dialog in its newer style (the size of
// the original's file-name structure by system family means nothing here).
#pragma once

#include "platform/controls/FileDialog.h"

#include <string>

class COstFileDialogBase : public plat::FileDialog {
public:
    COstFileDialogBase(bool open, const std::string& defExt = {}, const std::string& fileName = {},
                       std::uint32_t flags = plat::OFN_HIDEREADONLY | plat::OFN_OVERWRITEPROMPT,
                       const std::string& filter = {}, plat::Window* parent = nullptr)
        : plat::FileDialog(open, defExt, fileName, flags, filter, parent)
    {
    }
};
