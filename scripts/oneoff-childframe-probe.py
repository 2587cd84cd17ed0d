#!/usr/bin/env python3
# Moves the test-only accessors of CKtChildFrame into tests/frame/ChildFrameProbe.h: each call
# `x->Name(args)` / `x.Name(args)` in tests/ becomes `ChildFrameProbe::Name(*x, args)` and the
# file includes the probe.
import pathlib, re, sys
NAMES = ("GetReceivedCommands ClearReceivedCommands GetRecordedCommands GetCommandTexts GetStartedPrograms "
         "GetCodeListRefreshes GetLastLayout GetSubTitle GetDroppedFormulas GetSwitchedPages SetPageResizeAttributes "
         "GetFrameState GetPageOpenedCount GetFocusHistorySize GetSplitSide GetPreparedLoginTypes IsPromptFetching "
         "GetSessionNotice GetConnectionTip GetMainPage SetHtmlView GetLayoutSettingsFlag").split()
RENAME = {"GetCommandTexts": "GetRecordedCommands"}
RECV = r"([A-Za-z_][A-Za-z0-9_]*(?:\[[^\]\[]*\])?(?:\(\))?)"
pat = re.compile(RECV + r"(->|\.)(" + "|".join(NAMES) + r")\((\s*\))?")
for path in sorted(pathlib.Path("tests").rglob("*.cpp")) + sorted(pathlib.Path("tests").rglob("*.h")):
    text = path.read_text()
    if not pat.search(text) or path.name == "ChildFrameProbe.h":
        continue
    def repl(m):
        recv, op, name, empty = m.groups()
        obj = ("*" + recv) if op == "->" else recv
        return "ChildFrameProbe::%s(%s%s" % (RENAME.get(name, name), obj, ")" if empty else ", ")
    new = pat.sub(repl, text)
    inc = '#include "frame/ChildFrameProbe.h"\n'
    if inc not in new:
        lines = new.split("\n")
        idx = max(i for i, l in enumerate(lines) if l.startswith("#include \""))
        lines.insert(idx + 1, inc.rstrip("\n"))
        new = "\n".join(lines)
    path.write_text(new)
    print(path)
