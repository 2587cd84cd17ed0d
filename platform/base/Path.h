// Paths and files: program folder, separators, case-insensitive lookup, folders, atomic writes.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// Folder of the running program file (from /proc/self/exe), ending with "/". Computed once.
std::string programDir();
// The user's own settings folder: $XDG_CONFIG_HOME/orvex, else ~/.config/orvex (the home of
// homeDir). No trailing "/".
std::string userSettingsDir();

// Points programDir() at another folder (tests use a temp folder); "/" is appended when missing.
// An empty path goes back to the real program folder.
void setProgramDirForTests(std::string_view dir);
// The user's home folder ($HOME when it is an absolute path, else the account's), ending
// with "/"; "/" when neither is known.
std::string homeDir();

// A backslash in a stored path is the separator: every "\\" becomes "/".
std::string nativePath(std::string_view path);
// The folder path with exactly one trailing "/" (separators made native first).
std::string withSlash(std::string_view dir);
// Last component of a path ("a/b/c.txt" -> "c.txt"; a path ending in "/" gives "").
std::string fileName(std::string_view path);
// Folder part of a path with its trailing "/" ("a/b/c.txt" -> "a/b/"; "c.txt" -> "").
std::string folderOf(std::string_view path);
// Extension with its dot ("a/b.TXT" -> ".TXT"; none -> "").
std::string extensionOf(std::string_view path);

// The existing spelling of a path: when the exact path does not exist, each component is looked
// up case-insensitively (ASCII letters) in its folder. Components that match nothing are kept as
// given, so the result also serves for a file about to be created in an existing folder.
// Separators are made native. The first match in folder order wins when several names match.
std::string resolvePath(std::string_view path);

// Existence tests (case-insensitive lookup as resolvePath).
bool pathExists(std::string_view path);
bool fileExists(std::string_view path); // regular file (or link to one)
bool dirExists(std::string_view path);  // folder (or link to one)

// Creates the folder and every missing level above it. True when it exists afterwards.
bool makeDirs(std::string_view path);
// Creates only the last level. True when it exists afterwards.
bool makeDir(std::string_view path);
// Creates every missing folder on the way to a file.
bool makeFileDirs(std::string_view filePath);

// Deletes a folder with everything in it. Symbolic links are removed, never followed (a link
// given as the top path is removed itself). An empty path is false; a missing path is true;
// otherwise true when the top folder is gone (a file left inside makes it false).
bool removeTree(std::string_view path);
bool removeFile(std::string_view path);
// rename(2): replaces an existing target on the same file system.
bool renameFile(std::string_view from, std::string_view to);

// '*' any run, '?' one character (a UTF-8 character counts as one); ASCII letters match
// without regard to case. "*.*" matches every name, as on the original platform.
bool wildcardMatch(std::string_view pattern, std::string_view name);

struct DirEntry {
    std::string name;     // name inside the folder
    bool isDir = false;   // folder, or link to one
    bool isLink = false;  // symbolic link
    std::uint64_t size = 0;
    std::int64_t modified = 0; // seconds since 1970 (UTC)
};
// Entries of one folder whose names match the pattern (default every name), "." and ".."
// left out, sorted by name. A missing folder gives an empty list.
std::vector<DirEntry> listDir(std::string_view dir, std::string_view pattern = "*");

struct FileInfo {
    bool isDir = false;
    std::uint64_t size = 0;
    std::int64_t modified = 0; // seconds since 1970 (UTC)
    std::int64_t accessed = 0;
    std::int64_t changed = 0;  // status change (no creation time on Linux)
    std::int64_t modifiedNs = 0; // sub-second part of modified, nanoseconds
};
// Follows links. Nothing when the path does not exist.
std::optional<FileInfo> fileInfo(std::string_view path);
// Size of a regular file, or -1 when it does not exist or is not a file.
std::int64_t fileSize(std::string_view path);
// A regular file (links followed) that its owner may run: the user's execute bit is set.
bool isExecutableFile(std::string_view path);
// Sets the modification (and access) time, seconds since 1970.
bool setFileTime(std::string_view path, std::int64_t modified);

// Whole file into out; false (out emptied) when it cannot be read. maxBytes limits the size
// that is accepted: a larger file is refused.
bool readFile(std::string_view path, std::string& out, std::uint64_t maxBytes = UINT64_MAX);
// Tests: told the path of every file readFile opens (what a start reads twice shows up).
// Empty: none.
void setReadFileHookForTests(std::function<void(std::string_view path)> hook);

// Writes the whole file atomically: a temporary file in the same folder, flushed to disk, then
// renamed over the target. False on any failure, and then the old file is left as it was.
// An existing file keeps its permission bits (the temporary file has them from its creation,
// so new content is never open to more readers than the old); a new one gets 0666 less the umask.
// Each outcome goes to plat::noteSaveOutcome: the program names a failed save to the user.
bool writeFileAtomic(std::string_view path, std::string_view data);
// writeFileAtomic of bytes the caller knows differ from the file's (it read the file and changed
// what it said): without the read that would compare them first.
bool writeChangedFileAtomic(std::string_view path, std::string_view data);
// Tests: asked with the path before every writeFileAtomic; a non-zero errno it returns fails it
// (a full disk without one). Empty: none.
void setWriteFileHookForTests(std::function<int(std::string_view path)> hook);
// Flushes the folder holding `path` to disk, so a rename into it survives a crash.
void syncFolderOf(std::string_view path);
// Copies a file through writeFileAtomic, so a reader (or a running program) keeps the old file
// until the rename and a failure leaves no half file. A new target that is an ELF file gets
// 0755 less the umask. On failure *error (when given) holds the errno of the failing step.
bool copyFile(std::string_view from, std::string_view to, int* error = nullptr);
// Tests: asked with the target before every copy; a non-zero errno it returns fails the copy
// with that code (a file in use can't be had otherwise: the rename replaces a running program).
// Null clears it.
void setCopyFileHookForTests(std::function<int(std::string_view to)> hook);

// The bytes this user may still write on the file system that holds the path (a folder or a
// file); -1 when it can't be told.
std::int64_t freeDiskBytes(std::string_view path);
// Tests: the probe answers through the hook (a small disk without mounting one). Null clears it.
void setFreeDiskBytesHookForTests(std::function<std::int64_t(std::string_view path)> hook);

// The temporary folder ($TMPDIR when it is an absolute path, else /tmp), with its slash.
std::string tempFolder();

// Writes data to a new file in the user's temporary folder that only the user may read and write
// (0600), named prefix + a unique part + extension (its dot included; may be empty). The path,
// or an empty text when the file cannot be made or written (nothing is left then).
std::string writePrivateTempFile(std::string_view prefix, std::string_view extension, std::string_view data);

// Lets only the user read and write an existing file (mode 0600): settings that hold protected
// secrets. False when the file is missing or its mode can't be changed.
bool restrictToOwner(std::string_view path);
// The permission bits (the 0777 part of the mode) of a file, links followed; -1 when missing.
int filePermissions(std::string_view path);

// The one check for outside text that becomes part of a path: true only for a single file-name
// component (not empty, not "." or "..", no "/" or "\\", no control characters, at most 255 bytes).
bool isSafeFileName(std::string_view name);

} // namespace plat
