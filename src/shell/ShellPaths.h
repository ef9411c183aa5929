#pragma once
// Paths as the program shell uses them on Linux: a path's folder part ends at its last '/',
// its name part follows; file names compare exactly, since two names that differ only in
// letter case are two files here.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zrv {

// Everything up to and including the last '/'; "" for a bare name.
std::string FolderPart(std::string_view path);

// What follows the last '/' (the whole path for a bare name).
std::string NamePart(std::string_view path);

// Whether `path` names something that is not a directory (links followed).
bool FileExists(const std::string& path);

// Whether `path` names a directory (links followed).
bool DirectoryExists(const std::string& path);

// The name part of the first file that `pattern` finds. A name part without '*' or '?' is
// looked up as it is; one with them is matched against the files of the folder part (taken
// literally, whatever characters it holds), and the first match in byte order that is not a
// directory counts. As everywhere on Linux, a wildcard does not match a leading '.'; '[' in
// a name is an ordinary character. Nothing when no file is found.
std::optional<std::string> FindFirstFile(const std::string& pattern);

// The folder of the running program file, ending in '/'; "" when the system does not say.
std::string ProgramFolder();

// Where a data file installed with the program may be, in the order it is looked for: the
// shared data folder of the installation (<prefix>/share/zrvedit/ for a program in
// <prefix>/lib/zrvedit/), then the program's own folder, where a build tree puts it.
// `programFolder` ends in '/'.
std::vector<std::string> DataFilePlaces(const std::string& programFolder, std::string_view name);

// Whether two file names name the same file by the platform's rule: exact on Linux.
bool SameFileName(std::string_view a, std::string_view b);

}  // namespace zrv
