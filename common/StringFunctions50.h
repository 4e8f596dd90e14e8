#pragma once
// Text helpers over GBK byte strings: tokens, cuts around a marker, byte filtering and
// zlib compression. Searches match only at character boundaries, so a marker never
// matches the second byte of a double-byte character.

#include <bitset>
#include <iosfwd>
#include <string>
#include <string_view>

namespace penta {

// A set of byte values, as FilterChars keeps them.
using ByteSet = std::bitset<256>;
ByteSet ByteRange(unsigned char first, unsigned char last);

// Position of the first Sub in Text at a character boundary, from byte From on;
// npos when there is none (and for an empty Sub). IgnoreCase folds ASCII letters only.
std::size_t FindText(std::string_view Text, std::string_view Sub, bool IgnoreCase = false, std::size_t From = 0);

// Bytes at which a GBK character starts: 0x81-0xFE followed by a second byte.
inline bool IsGbkLeadByte(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }

} // namespace penta

// The N-th piece (0-based) of Text split at each Sep; empty when Text has fewer pieces.
std::string GetToken(std::string_view Text, int N, std::string_view Sep);

// Text before the first Sub; empty when Sub does not occur.
std::string CopyBefore(std::string_view Text, std::string_view Sub, bool IgnoreCase = false);

// Text after the first Sub; empty when Sub does not occur.
std::string CopyAfter(std::string_view Text, std::string_view Sub, bool IgnoreCase = false);

// Text with only the bytes contained in Set, in their order.
std::string FilterChars(std::string_view Text, const penta::ByteSet& Set);

// Compresses Source from its current position to its end into a zlib stream (level 9)
// written to Dest, reading 16534 bytes at a time. Throws std::runtime_error when zlib fails.
void CompressStream(std::istream& Source, std::ostream& Dest);

// The zlib stream (level 9, with header) of the bytes of Text, as a byte string.
std::string CompressString(std::string_view Text);
