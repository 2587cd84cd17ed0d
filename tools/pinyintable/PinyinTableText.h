// Setting/pyjc.dat, the pinyin initials table that ships beside the program (app/shipped), made
// from the tree's GB2312 initials: the lookup's abbreviations come from it.
#pragma once

#include <string>

// The file's text (UTF-8; the file holds it in GBK): sections "A" ... "Z", each key of its
// letter listing the GB2312 level-1 characters whose reading begins with it.
std::string PinyinTableText();
