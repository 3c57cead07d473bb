/*
 * Reads the width and height that a PNG, GIF or JPEG header states without decoding the picture,
 * and decodes only when that size and the byte count are within bounds. statedSize tries PNG, then
 * GIF, then JPEG on the same bytes. The memory overload of load checks the byte count and the
 * stated size before handing the bytes to JUCE's decoder. The file overload checks the size on
 * disk before reading and then goes through the memory overload. Bytes that match none of the
 * three headers are never decoded.
 */
#include "content/PackPicture.h"

#include <cstring>
#include <optional>

namespace PackPicture
{
namespace
{
using Bytes = const juce::uint8*;

int bigEndian16 (Bytes p) { return (p[0] << 8) | p[1]; }
// The first byte is widened before shifting so a top byte above 0x7f cannot overflow an int:
// 0xff000000 becomes 4278190080 and is then refused by sizeIfSane.
juce::int64 bigEndian32 (Bytes p) { return ((juce::int64) p[0] << 24) | (p[1] << 16) | (p[2] << 8) | p[3]; }
int littleEndian16 (Bytes p) { return p[0] | (p[1] << 8); }

std::optional<juce::Point<int>> sizeIfSane (juce::int64 width, juce::int64 height)
{
    // Each side must be between 1 and maximumSide, inclusive.
    if (width <= 0 || height <= 0 || width > maximumSide || height > maximumSide)
        return std::nullopt;
    return juce::Point<int> ((int) width, (int) height);
}

std::optional<juce::Point<int>> pngSize (Bytes p, size_t size)
{
    static constexpr juce::uint8 signature[] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };
    // The 24 bytes cover the 8-byte signature, the 4-byte chunk length, "IHDR" at offset 12 and
    // the width and height at 16 and 20.
    if (size < 24 || std::memcmp (p, signature, sizeof (signature)) != 0 || std::memcmp (p + 12, "IHDR", 4) != 0)
        return std::nullopt;
    return sizeIfSane (bigEndian32 (p + 16), bigEndian32 (p + 20));
}

// JUCE makes the picture as large as the first image descriptor says, whatever the screen
// size in the header, so the descriptor is looked up the way the decoder finds it.
std::optional<juce::Point<int>> gifSize (Bytes p, size_t size)
{
    // The header's own screen width and height, at offsets 6 and 8, must also be sane.
    if (size < 13 || std::memcmp (p, "GIF8", 4) != 0 || ! sizeIfSane (littleEndian16 (p + 6), littleEndian16 (p + 8)))
        return std::nullopt;

    size_t position = 13;
    // Bit 0x80 marks a global colour table of 3 * 2^(n+1) bytes, n being the low three bits: n = 7
    // gives 3 * 256 = 768 bytes to skip.
    if ((p[10] & 0x80) != 0)
        position += 3 * ((size_t) 2 << (p[10] & 7));

    while (position < size)
    {
        const auto introducer = p[position++];
        if (introducer == ';')
            return std::nullopt;
        if (introducer == '!')
        {
            ++position; // the extension's label
            // An extension is a chain of sub-blocks, each led by its length byte; a zero length
            // byte ends the chain.
            while (position < size && p[position] != 0)
                position += 1 + (size_t) p[position];
            // Steps over the zero byte that ends the chain.
            ++position;
            continue;
        }
        // Any other byte is stepped over one at a time.
        if (introducer != ',')
            continue;
        // A descriptor holds left, top, width and height (two bytes each) and a flags byte, so
        // width is at +4 and height at +6.
        if (position + 9 > size)
            return std::nullopt;
        return sizeIfSane (littleEndian16 (p + position + 4), littleEndian16 (p + position + 6));
    }
    return std::nullopt;
}

// The first start-of-frame marker of a JPEG holds its size.
std::optional<juce::Point<int>> jpegSize (Bytes p, size_t size)
{
    // A JPEG starts with the start-of-image marker FF D8.
    if (size < 4 || p[0] != 0xff || p[1] != 0xd8)
        return std::nullopt;

    size_t position = 2;
    while (position + 4 <= size)
    {
        if (p[position] != 0xff)
            return std::nullopt;
        const auto marker = p[position + 1];
        // Extra 0xff bytes are fill before a marker.
        if (marker == 0xff)
        {
            ++position;
            continue;
        }
        const auto length = (size_t) bigEndian16 (p + position + 2);
        // Markers C0 to CF are start-of-frame, except C4, C8 and CC, which are other segments.
        const bool isFrame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        if (isFrame)
        {
            if (position + 9 > size)
                return std::nullopt;
            // After the marker and length comes a precision byte, then the height at +5 and the
            // width at +7, hence the swapped order.
            return sizeIfSane (bigEndian16 (p + position + 7), bigEndian16 (p + position + 5));
        }
        // The length counts its own two bytes; anything under 2 would never move the position
        // forward.
        if (length < 2)
            return std::nullopt;
        // Steps over the two marker bytes and the whole segment.
        position += 2 + length;
    }
    return std::nullopt;
}
} // namespace

std::optional<juce::Point<int>> statedSize (const void* data, size_t size)
{
    const auto* bytes = static_cast<Bytes> (data);
    if (auto png = pngSize (bytes, size))
        return png;
    if (auto gif = gifSize (bytes, size))
        return gif;
    return jpegSize (bytes, size);
}

juce::Image load (const void* data, size_t size)
{
    // Bytes whose header states no sane size are refused before the decoder sees them.
    if (data == nullptr || size == 0 || (juce::int64) size > maximumFileBytes || ! statedSize (data, size))
        return {};
    return juce::ImageFileFormat::loadFrom (data, size);
}

juce::Image load (const juce::File& file)
{
    // The size on disk is checked before anything is read into memory.
    if (! file.existsAsFile() || file.getSize() > maximumFileBytes)
        return {};
    juce::MemoryBlock bytes;
    if (! file.loadFileAsData (bytes))
        return {};
    return load (bytes.getData(), bytes.getSize());
}
} // namespace PackPicture
