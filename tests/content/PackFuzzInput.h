#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

// What the pack fuzz target does with one input, shared with the regression test of the
// normal suite: the bytes as a pack file, installed into a fresh sandbox with every question
// answered yes. Whatever the bytes, the installation must end, leave no temporary folder, link
// or file outside the pack's install folders, and leave the user's own presets alone.
namespace packfuzz
{
using Report = std::function<void (const char* finding)>;

void installArchive (const std::uint8_t* data, std::size_t size, const Report& report);
} // namespace packfuzz
