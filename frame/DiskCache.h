// The one local data store kept for the frames.
#pragma once

class CKtDisk;

// Made without a window on first use and kept for the process.
CKtDisk* GetDiskCache();
