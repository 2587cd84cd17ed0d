// The title of an info index item: the text from its byte 11, read inside the item and
// converted from GBK, trimmed.
#pragma once

#include <string>

#include "info/InfoIndexSubList.h"

std::string InfoItemTitle(const InfoIndexSubList::Item& item);
