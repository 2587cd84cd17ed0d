#include "data/store/KtDisk.h"

#include "data/store/DataFolders.h"

CKtDisk::CKtDisk() = default;

CKtDisk::CKtDisk(uint32_t window, uint32_t message, uint32_t)
    : m_window(window), m_message(message)
{
    InitDataFolders();
}

CKtDisk::~CKtDisk() = default;
