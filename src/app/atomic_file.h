// Replacing a file so that a crash, a full disk or a signal at any moment
// leaves either the old content or the new one, never a mixture or nothing.
#pragma once

#include <string>
#include <string_view>

namespace taxes {

// Writes content to a temporary file in path's folder, flushes it to the
// disk and renames it over path. Returns an empty text on success, else a
// message naming path and the reason; path is then as it was.
std::string replaceFileAtomically(const std::string& path, std::string_view content);

}  // namespace taxes
