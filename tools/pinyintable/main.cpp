// Writes the pinyin initials table to the file named (app/shipped/Setting/pyjc.dat is its output).
#include "tools/pinyintable/PinyinTableText.h"

#include "platform/base/Path.h"
#include "platform/base/Text.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: pinyintable FILE\n");
        return 2;
    }
    if (!plat::writeFileAtomic(argv[1], plat::toGbk(PinyinTableText()))) {
        std::fprintf(stderr, "pinyintable: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
