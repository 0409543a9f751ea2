#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace quillmere {

// Reads a whole file; std::nullopt and a one-line reason in `error` when it
// cannot be read.
std::optional<std::string> ReadTextFile(const std::filesystem::path& path, std::string* error = nullptr);

// Writes a whole file through a temporary in the same folder and a rename, so
// a reader finds the old or the new content, never a torn one.
bool WriteTextFileAtomically(const std::filesystem::path& path, const std::string& text, std::string* error = nullptr);

// The folder of the running program.
std::filesystem::path ExecutableDir();

}  // namespace quillmere
