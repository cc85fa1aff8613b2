#pragma once
// Seams of File > Open for the moments that no user action reaches: a file
// that vanishes or shrinks while it is being opened, and a failed allocation.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace open_seams {

// Runs once the chosen name is known to exist, before the file is opened.
inline std::function<void(const std::string& name)> BeforeOpen;
// Runs once the size is taken, before the file is read.
inline std::function<void(const std::string& name)> BeforeRead;
// Replaces the allocation of the file buffer; a null result means out of memory.
inline std::function<std::unique_ptr<uint8_t[]>(std::size_t bytes)> AllocateBuffer;

}  // namespace open_seams
