#pragma once
// The DejaVu faces through FreeType, with a cache of rendered glyphs.
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace simhost::render {

enum class Face { Sans, SansBold, Mono };

struct Glyph {
    int left = 0, top = 0;  // from the pen position to the bitmap's top-left (top: upward)
    int width = 0, rows = 0;
    int advance = 0;  // pixels
    std::vector<std::uint8_t> coverage;
};

class Fonts {
public:
    // Loaded on first use; throws std::runtime_error when a face cannot be read.
    static Fonts &Shared();
    ~Fonts();
    Fonts(const Fonts &) = delete;
    Fonts &operator=(const Fonts &) = delete;

    const Glyph &GlyphFor(Face face, int pixelSize, char32_t code);
    int TextWidth(Face face, int pixelSize, const std::string &utf8);

private:
    Fonts();
    void *library_ = nullptr;
    void *faces_[3] = {};
    std::map<std::tuple<int, int, char32_t>, Glyph> cache_;
};

// The code points of a UTF-8 text; a byte that starts no valid sequence is taken as Latin-1.
std::vector<char32_t> CodePoints(const std::string &utf8);

}  // namespace simhost::render
