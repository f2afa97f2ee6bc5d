// Replacing a file so that a crash, a full disk or a signal at any moment
// leaves either the old content or the new one, never a mixture or nothing.
#pragma once

#include <string>
#include <string_view>

namespace taxes {

// The file path names once every symbolic link on the way is followed (a
// relative link from its own folder): the file a save writes, which may not
// exist yet. A loop of links gives up and keeps the last name; opening it
// then fails.
std::string finalTarget(const std::string& path);

// Writes content to a temporary file in the folder of path's final target,
// flushes it to the disk and renames it over that target, so that a link
// stays a link. Returns 0, or the errno of the failure; the file is then as
// it was.
int replaceFile(const std::string& path, std::string_view content);

// The same for a file that must not exist yet: EEXIST, and nothing written,
// when path exists. The new file gets the permissions of modeOf (those a new
// file gets when modeOf does not exist).
int createFile(const std::string& path, std::string_view content, const std::string& modeOf);

// replaceFile, with an empty text on success, else a message naming path
// and the reason.
std::string replaceFileAtomically(const std::string& path, std::string_view content);

}  // namespace taxes
