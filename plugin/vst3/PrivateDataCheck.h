#pragma once

// The framework's VST3 wrapper keeps the bypass in a small tree at the end of every state, in the
// framework's binary tree layout, and reads it back with a reader that trusts every count and length
// and nests without limit: one damaged byte can hold the host for minutes, crafted data can exhaust
// its memory or its stack. The wrapper lets that reader see only data that passes this check: exactly
// one tree as the framework writes it, within its bytes and a few levels deep. The check's work is
// bounded by the data's size, and so is the size itself, since the reader's cost grows faster than
// the number of names it reads.
//
// The layout: a text is its UTF-8 bytes and a zero byte. A count is a byte whose low seven bits say
// how many little-endian bytes follow (up to four) and whose top bit is the sign. A tree is its type
// (a text), a count of properties, each a name (a text) and a value, a count of children and the
// children, each a tree. A value is a count of its bytes, none for a void value, otherwise a type
// marker followed by its content.

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace tarvix
{
namespace privateData
{
// The framework writes 29 bytes; a later one may write more, but nothing near this.
constexpr size_t maxSize = 64 * 1024;

// Trees and arrays inside one another; the framework's own data is one tree without children.
constexpr int maxNesting = 16;

class Walk
{
public:
    Walk (const void* data, size_t size) : next (static_cast<const unsigned char*> (data)), end (next + size) {}

    bool tree (int nesting)
    {
        uint32_t count = 0;

        if (nesting > maxNesting || ! text() || ! countOf (count))
            return false;

        for (; count > 0; --count)
            if (! text() || ! value (nesting))
                return false;

        if (! countOf (count))
            return false;

        for (; count > 0; --count)
            if (! tree (nesting + 1))
                return false;

        return true;
    }

    bool atEnd() const { return next == end; }

private:
    enum Marker : unsigned char
    {
        intMarker = 1, boolTrueMarker, boolFalseMarker, doubleMarker, stringMarker, int64Marker, arrayMarker, binaryMarker, undefinedMarker
    };

    size_t bytesLeft() const { return (size_t) (end - next); }

    bool skip (size_t bytes)
    {
        if (bytes > bytesLeft())
            return false;

        next += bytes;
        return true;
    }

    // Names and types are never empty.
    bool text()
    {
        const auto* terminator = static_cast<const unsigned char*> (std::memchr (next, 0, bytesLeft()));

        if (terminator == nullptr || terminator == next)
            return false;

        next = terminator + 1;
        return true;
    }

    // Every count is of things or bytes still to come, each at least one byte: never negative, and
    // never more than the bytes left.
    bool countOf (uint32_t& count)
    {
        if (bytesLeft() == 0)
            return false;

        const auto sizeByte = *next++;
        const auto negative = (sizeByte & 0x80) != 0;
        const auto numBytes = (size_t) (sizeByte & 0x7f);

        if (negative || numBytes > 4 || numBytes > bytesLeft())
            return false;

        count = 0;

        for (size_t i = 0; i < numBytes; ++i)
            count |= (uint32_t) next[i] << (8 * i);

        next += numBytes;
        return count <= bytesLeft();
    }

    // The byte count agrees with the content, as the framework writes it.
    bool value (int nesting)
    {
        uint32_t numBytes = 0;

        if (! countOf (numBytes))
            return false;

        if (numBytes == 0)
            return true;

        const auto* const valueEnd = next + numBytes;

        switch (*next++)
        {
            case intMarker:         return numBytes == 5 && skip (4);
            case int64Marker:
            case doubleMarker:      return numBytes == 9 && skip (8);
            case boolTrueMarker:
            case boolFalseMarker:
            case undefinedMarker:   return numBytes == 1;

            case arrayMarker:
            {
                uint32_t count = 0;

                if (nesting + 1 > maxNesting || ! countOf (count))
                    return false;

                for (; count > 0; --count)
                    if (! value (nesting + 1))
                        return false;

                return next == valueEnd;
            }

            // Texts, binary blocks and kinds a later framework may add: the reader takes the bytes as they are.
            default:                return skip (numBytes - 1);
        }
    }

    const unsigned char* next;
    const unsigned char* const end;
};
} // namespace privateData

inline bool isWellFormedPrivateData (const void* data, size_t size)
{
    if (size == 0 || size > privateData::maxSize)
        return false;

    privateData::Walk walk (data, size);
    return walk.tree (1) && walk.atEnd();
}
} // namespace tarvix
