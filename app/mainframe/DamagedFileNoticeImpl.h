// The program's notice of damaged files: one box, once the main window is up, naming each file
// the program could not read whole and what it does instead.
#pragma once

#include "platform/base/DamagedFiles.h"

#include <string>
#include <vector>

// Registers the notice with the platform's list (and the notice of failed saves of the user's
// files, a "保存失败" box naming them); before the first settings file is read.
void InstallDamagedFileNotice();
// The main window is up: the files found so far are named in one box (from the message loop, so
// the start-up never waits on it); files found later are named once that box is closed.
void ShowDamagedFileNoticeWhenUp();
// The box's text for these files.
std::string DamagedFileNoticeText(const std::vector<plat::DamagedFile>& files);
// "<boxes shown>|<names of the files named, in order, '|' between>" for the state file.
std::string DamagedFileNoticeState();
// The failed-save box's text for these files.
std::string FailedSaveNoticeText(const std::vector<std::string>& files);
// "<boxes shown>|<names of the files named>" for the state file.
std::string FailedSaveNoticeState();
