// The strings of the download and upgrade facilities, registered on first use.
#pragma once

void RegisterDownloadResources();
