#pragma once
// Copies of a file's old bytes kept in the program's state folder. A save that has to write
// over a file in place makes one first when there is no place for a copy beside the file,
// so that the old text survives a write that fails half-way.

#include <optional>
#include <string>
#include <string_view>

namespace zrv {

// $XDG_STATE_HOME/zarvin, or ~/.local/state/zarvin when that variable is not set. An empty
// or relative value counts as not set, as the base-directory rules ask. Empty when there is
// no home folder to be found either.
std::string StateFolder();

// Makes a new file in StateFolder() (the folder made first where needed, readable only by
// this user) holding all the bytes of `fd`, flushed to disk, and returns its path. Its name
// is `name`, a "." and the local time, and a number where another copy already has that
// name, so that no copy ever replaces another. Nothing, with `error` set, when it cannot be
// made; a part-made copy is removed again.
std::optional<std::string> MakeStateCopy(int fd, std::string_view name, int& error);

}  // namespace zrv
