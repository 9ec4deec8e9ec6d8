#pragma once
// The bytes of an input file, unpacked when it is gzip data (.json.gz) or a
// zip archive (.kmz), within bounds: a file or an unpacked document larger
// than kMostInputBytes is refused, so a small archive that unpacks to
// gigabytes stops at the bound.
#include <cstddef>
#include <string>
#include <string_view>

namespace tarnwick::frd {

constexpr std::size_t kMostInputBytes = std::size_t(512) << 20;
// Text packs to a tenth or so of its size; more than this many times its
// packed size is a zip bomb, not a track.
constexpr std::size_t kMostUnpackRatio = 200;
// The readers hold about eight times their text while they read it: packed
// data may unpack to no more than this (half a gigabyte read), however well
// it packs. A larger one reads once unpacked, up to kMostInputBytes.
constexpr std::size_t kMostUnpackedBytes = std::size_t(64) << 20;
// How large the data inside `packed` bytes may be.
std::size_t UnpackBound(std::size_t packed);

// The whole file, or standard input for "-", a pipe or a FIFO read to its
// end; throws Failure when it cannot be read or is too large.
std::string ReadInputFile(const std::string &path, std::size_t most = kMostInputBytes);

bool LooksGzip(std::string_view bytes);
bool LooksZip(std::string_view bytes);
// The data inside gzip bytes; throws Failure naming `name` when they are not
// whole gzip data or unpack to more than UnpackBound.
std::string Gunzip(std::string_view bytes, const std::string &name);
// The first .kml entry of a zip archive (a .kmz); throws Failure likewise.
std::string KmlOfKmz(const std::string &bytes, const std::string &name);

// Lines of text one by one: "\n" or "\r\n" ends a line; a line longer than
// `longest` is an error naming it.
class TextLines {
public:
    TextLines(std::string_view text, std::size_t longest, const char *format);
    // The next line (without its end); false at the end of the text.
    bool Next(std::string_view &line);
    int LineNumber() const { return line_; }
    // Whether the line last read was ended by a newline (false: cut off).
    bool EndedByNewline() const { return ended_; }

private:
    std::string_view text_;
    std::size_t at_ = 0, longest_;
    const char *format_;
    int line_ = 0;
    bool ended_ = true;
};

}  // namespace tarnwick::frd
