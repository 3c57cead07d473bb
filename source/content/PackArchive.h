#pragma once

#include <juce_core/juce_core.h>

// Unpacks a pack archive into a folder, refusing what a hostile archive could do to the
// machine: entries outside the folder (".." or absolute paths), symbolic links, more entries
// or more bytes than a pack of kicks ever needs, more bytes than the disk has free, and
// entries that unpack to more than their headers say (a zip bomb lying about its sizes).
// Everything is checked against the archive's directory before the first byte is written.
struct PackArchiveLimits
{
    int maximumEntries = 10000;
    juce::int64 maximumUnpackedBytes = juce::int64 (2) << 30;
    juce::int64 maximumArchiveBytes = juce::int64 (2) << 30;
    // Left free on the disk after unpacking.
    juce::int64 diskReserveBytes = juce::int64 (64) << 20;
    // juce::File looks at a path one folder at a time, recursively: a path of thousands of
    // folders would exhaust the stack before any other check could refuse it.
    int maximumPathLength = 1024;
    int maximumPathDepth = 32;
};

struct PackUnpackResult
{
    enum class Status
    {
        unpacked,
        notAnArchive,
        refused
    };

    Status status = Status::refused;
    juce::String error; // for `refused`: why, in one sentence
};

[[nodiscard]] PackUnpackResult unpackPackArchive (const juce::File& archive, const juce::File& folder,
                                                  const PackArchiveLimits& limits = {});

// "1.5 GB", "300 MB", "12 KB", "5 bytes".
[[nodiscard]] juce::String describeBytes (juce::int64 bytes);
