#pragma once
// What the user reads when a file cannot be opened, read or saved: the file, what failed,
// why in plain words, and what became of the file. The exceptions keep their classic
// messages; these texts are composed around the errno they carry.

#include <string>
#include <string_view>

namespace zrv {

class ESaveError;

enum class TFileAction { Open, Read, Save };

// Why an action on `path` failed with `error`: "the disk is full", "permission denied",
// "the file does not exist" (opening or reading), "the folder /x does not exist" (saving),
// else the system's text for the error with a small letter at its start.
std::string FileErrorReason(TFileAction action, std::string_view path, int error);

// "Could not open /home/u/ball.zrv: the file does not exist."
std::string FileErrorText(TFileAction action, std::string_view path, int error);

// The save's text followed by what became of the file: "The file on disk is unchanged." or
// "The text the file held before is kept in <copy>.", or nothing where neither is so or
// the file's folder does not exist.
std::string SaveErrorText(const ESaveError& error);

}  // namespace zrv
