/*
 * Loads an input whole into memory, unpacks gzip or zip data found in it, and hands text out line
 * by line. Both unpackers take their limit from UnpackBound and compare it with the bytes actually
 * produced, so a size declared inside the packed data plays no part. The zip path runs minizip
 * over the in-memory bytes through a small set of callbacks that share one MemoryArchive. Problems
 * surface as Failure exceptions carrying the input's name, or the line number in TextLines.
 */
#include "formats/input_bytes.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif

#include "failure.h"

#if defined(FRD_WITH_ZLIB)
#include <zlib.h>
#endif
#if defined(FRD_WITH_MINIZIP)
#include <unzip.h>
#endif

namespace tarnwick::frd {

namespace {

#if defined(FRD_WITH_ZLIB) || defined(FRD_WITH_MINIZIP)
// The wording depends on which limit was hit. At kMostUnpackedBytes the data may be an honest
// large log, so the user is told to unpack it first; a smaller limit came from the ratio and is
// refused outright. The shift rounds down to whole MB.
std::string TooLarge(const std::string &name, std::size_t most) {
    if (most >= kMostUnpackedBytes)
        return name + " unpacks to more than " + std::to_string(most >> 20) +
               " MB, more than frd reads packed: unpack it and import the unpacked file";
    return name + " unpacks to more than " + std::to_string(most >> 20) +
           " MB, far more than its size packed: refused (a zip bomb, not a track)";
}
#endif

}  // namespace

// The extra 1 MB keeps the ratio from refusing tiny inputs. For 1000 packed bytes the bound is
// 1048576 + 200 * 1000 = 1248576 bytes; from about 330 KB packed the 64 MB cap takes over.
std::size_t UnpackBound(std::size_t packed) {
    const std::size_t ratio = (std::size_t(1) << 20) + kMostUnpackRatio * packed;
    return ratio < kMostUnpackedBytes ? ratio : kMostUnpackedBytes;
}

std::string ReadInputFile(const std::string &path, std::size_t most) {
    const bool standardInput = path == "-";
    const std::string name = standardInput ? "standard input" : path;
    std::error_code error;
    // Checked first because fopen can succeed on a folder on some systems, and the failure would
    // then show only as an unexplained read error.
    if (!standardInput && std::filesystem::is_directory(path, error))
        throw Failure("cannot open " + path + ": it is a folder");
    std::FILE *file = standardInput ? stdin : std::fopen(path.c_str(), "rb");
    if (file == nullptr) throw Failure("cannot open " + path + ": " + std::strerror(errno));
#if defined(_WIN32)
    // Text mode on Windows would turn "\r\n" into "\n" and stop at a Ctrl-Z byte, which corrupts
    // packed data.
    if (standardInput) _setmode(_fileno(stdin), _O_BINARY);
#endif
    // Read to the end, whatever the input is (a file, a pipe, a FIFO): a
    // pipe's size is known only then.
    std::string bytes;
    if (!standardInput) {
        // The size only serves to reserve memory once; the limit is enforced on the bytes read,
        // since a file can grow or report no size.
        const std::uintmax_t size =
            std::filesystem::is_regular_file(path, error) ? std::filesystem::file_size(path, error) : 0;
        if (!error && size > 0 && size <= most) bytes.reserve(static_cast<std::size_t>(size));
    }
    char buffer[1 << 16];
    bool tooLarge = false;
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) {
        // Tested before the append, so the string stays within the limit. Exactly `most` bytes are
        // still accepted.
        if (bytes.size() + got > most) {
            tooLarge = true;
            break;
        }
        bytes.append(buffer, got);
    }
    // The error flag has to be read before fclose ends the stream's life. Standard input is left
    // open, as it was not opened here.
    const bool failed = std::ferror(file) != 0;
    if (!standardInput) std::fclose(file);
    if (tooLarge)
        throw Failure(name + " is larger than " + std::to_string(most >> 20) +
                      " MB: refused as no flight log is that large");
    if (failed) throw Failure("cannot read " + name);
    return bytes;
}

bool LooksGzip(std::string_view bytes) {
    return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0x1f &&
           static_cast<unsigned char>(bytes[1]) == 0x8b;
}

// substr shortens the view for inputs under four bytes, which then compare unequal. An archive
// with no entries starts with a different signature and does not match.
bool LooksZip(std::string_view bytes) { return bytes.substr(0, 4) == std::string_view("PK\x03\x04", 4); }

#if defined(FRD_WITH_ZLIB)

std::string Gunzip(std::string_view bytes, const std::string &name) {
    const std::size_t most = UnpackBound(bytes.size());
    if (!LooksGzip(bytes)) throw Failure(name + " is not gzip data (it does not start as gzip data does)");
    z_stream stream{};
    // 15 is the largest window, which any gzip data fits; adding 32 makes zlib detect the header
    // itself.
    if (inflateInit2(&stream, 15 + 32) != Z_OK) throw Failure("cannot unpack " + name + ": zlib failed to start");
    std::string out;
    char buffer[1 << 16];
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    int status = Z_OK;
    // Gzip data may be several members one after the other (files packed
    // apart and joined): each is unpacked in turn.
    while (status != Z_STREAM_END || stream.avail_in > 0) {
        if (status == Z_STREAM_END) {
            // After a finished member, leftover bytes that do not start another one, such as
            // padding, end the loop and are ignored.
            if (!LooksGzip(std::string_view(reinterpret_cast<const char *>(stream.next_in), stream.avail_in))) break;
            inflateReset(&stream);
        }
        stream.next_out = reinterpret_cast<Bytef *>(buffer);
        stream.avail_out = sizeof buffer;
        status = inflate(&stream, Z_NO_FLUSH);
        // Cut-off data first uses up its input with Z_OK; the next call can make no progress and
        // returns Z_BUF_ERROR, which gives the "cut off" message.
        if (status != Z_OK && status != Z_STREAM_END) {
            inflateEnd(&stream);
            throw Failure(name + " is not whole gzip data (" + (status == Z_BUF_ERROR ? "cut off" : "damaged") + ")");
        }
        out.append(buffer, sizeof buffer - stream.avail_out);
        // Checked after each 64 KB chunk, so the output overshoots the bound by at most one buffer
        // before it is refused.
        if (out.size() > most) {
            inflateEnd(&stream);
            throw Failure(TooLarge(name, most));
        }
    }
    inflateEnd(&stream);
    return out;
}

#else

std::string Gunzip(std::string_view, const std::string &name) {
    throw Failure(name + " cannot be unpacked: this frd is built without zlib");
}

#endif

#if defined(FRD_WITH_MINIZIP)

namespace {

// minizip reads the archive from memory through these.
struct MemoryArchive {
    // Borrowed, not owned: the string must outlive the unzFile that reads through it. At stays at
    // or below its size, which ReadMemory's subtraction relies on.
    const std::string *Bytes;
    uLong At = 0;
};

// The opaque pointer is the MemoryArchive given in KmlOfKmz; returning it makes it the stream that
// the other callbacks receive.
voidpf OpenMemory(voidpf opaque, const char *, int) { return opaque; }
uLong ReadMemory(voidpf, voidpf stream, void *buf, uLong size) {
    auto *archive = static_cast<MemoryArchive *>(stream);
    const uLong left = static_cast<uLong>(archive->Bytes->size()) - archive->At;
    // A read past the end is shortened to what is left, and the short count tells minizip so.
    const uLong n = size < left ? size : left;
    std::copy_n(archive->Bytes->data() + archive->At, n, static_cast<char *>(buf));
    archive->At += n;
    return n;
}
uLong WriteMemory(voidpf, voidpf, const void *, uLong) { return 0; }
long TellMemory(voidpf, voidpf stream) { return static_cast<long>(static_cast<MemoryArchive *>(stream)->At); }
long SeekMemory(voidpf, voidpf stream, uLong offset, int origin) {
    auto *archive = static_cast<MemoryArchive *>(stream);
    const uLong size = static_cast<uLong>(archive->Bytes->size());
    uLong base = 0;
    if (origin == ZLIB_FILEFUNC_SEEK_CUR)
        base = archive->At;
    else if (origin == ZLIB_FILEFUNC_SEEK_END)
        base = size;
    // Compares with the room left after base instead of adding first, so a huge offset cannot wrap
    // around. With size 100 and base 90, an offset of 10 is accepted and 11 refused. From the end
    // only offset 0 is allowed, enough to find the archive's size.
    if (offset > size - (base > size ? size : base) && origin != ZLIB_FILEFUNC_SEEK_END) return -1;
    if (origin == ZLIB_FILEFUNC_SEEK_END && offset != 0) return -1;
    archive->At = base + offset;
    return 0;
}
// Nothing to release: the archive state lives on KmlOfKmz's stack.
int CloseMemory(voidpf, voidpf) { return 0; }
int ErrorMemory(voidpf, voidpf) { return 0; }

bool EndsWithKml(const char *name) {
    const std::string text(name);
    if (text.size() < 4) return false;
    std::string end = text.substr(text.size() - 4);
    // Lowers ASCII letters only, independent of the locale, so "Doc.KML" matches.
    for (char &c : end) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return end == ".kml";
}

}  // namespace

std::string KmlOfKmz(const std::string &bytes, const std::string &name) {
    // The bound is based on the size of the whole archive, images and other entries included, not
    // on the .kml entry's own packed size.
    const std::size_t most = UnpackBound(bytes.size());
    MemoryArchive archive{&bytes};
    zlib_filefunc_def functions{OpenMemory, ReadMemory,  WriteMemory, TellMemory,
                                SeekMemory, CloseMemory, ErrorMemory, &archive};
    unzFile zip = unzOpen2(name.c_str(), &functions);
    if (zip == nullptr) throw Failure(name + " is not a readable zip archive (.kmz)");
    struct Closer {
        unzFile Zip;
        // Closes the archive on each way out, exceptions included. Being declared after `archive`,
        // it runs while the memory it reads is still there.
        ~Closer() { unzClose(Zip); }
    } closer{zip};
    for (int status = unzGoToFirstFile(zip); status == UNZ_OK; status = unzGoToNextFile(zip)) {
        char entry[512];
        unz_file_info info{};
        if (unzGetCurrentFileInfo(zip, &info, entry, sizeof entry, nullptr, 0, nullptr, 0) != UNZ_OK) break;
        if (!EndsWithKml(entry)) continue;
        if (unzOpenCurrentFile(zip) != UNZ_OK) throw Failure(name + ": cannot unpack its " + entry);
        std::string out;
        char buffer[1 << 16];
        int got = 0;
        while ((got = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0) {
            out.append(buffer, static_cast<std::size_t>(got));
            if (out.size() > most) {
                unzCloseCurrentFile(zip);
                throw Failure(TooLarge(name, most));
            }
        }
        // got is negative on a read error. After a full read, unzCloseCurrentFile is what reports
        // a checksum mismatch, so its result must not be dropped.
        const bool whole = got == 0 && unzCloseCurrentFile(zip) == UNZ_OK;
        if (!whole)
            throw Failure(name + ": its " + std::string(entry) + " is damaged (the archive is cut off or broken)");
        return out;
    }
    throw Failure(name + " holds no .kml document");
}

#else

std::string KmlOfKmz(const std::string &, const std::string &name) {
    throw Failure(name + " is a zip archive (.kmz), and this frd is built without minizip");
}

#endif

TextLines::TextLines(std::string_view text, std::size_t longest, const char *format)
    : text_(text), longest_(longest), format_(format) {}

// The line is a view into the text given to the constructor, so that text must outlive it.
// "a\r\nb" gives "a", then "b" with EndedByNewline false; a final newline adds no empty line.
bool TextLines::Next(std::string_view &line) {
    if (at_ >= text_.size()) return false;
    std::size_t end = text_.find('\n', at_);
    ended_ = end != std::string_view::npos;
    if (!ended_) end = text_.size();
    line = text_.substr(at_, end - at_);
    // Without a final newline this lands one past the text's size, hence the >= test at the top.
    at_ = end + 1;
    ++line_;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.size() > longest_)
        throw Failure("line " + std::to_string(line_) + " is " + std::to_string(line.size()) +
                      " characters long, more than any line of " + format_ + " holds");
    return true;
}

}  // namespace tarnwick::frd
