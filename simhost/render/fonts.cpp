/*
 * Turns characters into coverage bitmaps and pen advances through FreeType, and measures text from
 * the same data. CodePoints splits a text into characters, TextWidth asks GlyphFor for each one,
 * and GlyphFor renders a character only the first time it is wanted in a given face and size. All
 * three faces are loaded together when the shared object is first used.
 */
#include "fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <stdexcept>

namespace simhost::render {
namespace {

// The order must match enum Face, whose values index faces_.
const char *const kFaceFiles[3] = {SIMHOST_SANS_FONT, SIMHOST_SANS_BOLD_FONT, SIMHOST_MONO_FONT};

FT_Face AsFace(void *face) { return static_cast<FT_Face>(face); }

}  // namespace

// If the constructor throws, the static stays uninitialised and the next call tries to load the
// faces again.
Fonts &Fonts::Shared() {
    static Fonts fonts;
    return fonts;
}

Fonts::Fonts() {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) throw std::runtime_error("FreeType cannot start");
    library_ = library;
    for (int i = 0; i < 3; ++i) {
        FT_Face face = nullptr;
        if (FT_New_Face(library, kFaceFiles[i], 0, &face) != 0) {
            // The destructor does not run for an object whose constructor throws, so the faces
            // opened so far are released here.
            for (int j = 0; j < i; ++j) FT_Done_Face(AsFace(faces_[j]));
            FT_Done_FreeType(library);
            throw std::runtime_error(std::string("cannot load the font ") + kFaceFiles[i]);
        }
        faces_[i] = face;
    }
}

Fonts::~Fonts() {
    // Faces belong to the library, so they go before it.
    for (void *face : faces_) FT_Done_Face(AsFace(face));
    FT_Done_FreeType(static_cast<FT_Library>(library_));
}

const Glyph &Fonts::GlyphFor(Face which, int pixelSize, char32_t code) {
    const auto key = std::make_tuple(static_cast<int>(which), pixelSize, code);
    const auto found = cache_.find(key);
    if (found != cache_.end()) return found->second;
    Glyph glyph;
    FT_Face face = AsFace(faces_[static_cast<int>(which)]);
    // When either call fails the glyph stays empty with advance 0 and is cached like that, so the
    // character takes no room and is not tried again.
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) == 0 &&
        FT_Load_Char(face, code, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) == 0) {
        const FT_GlyphSlot slot = face->glyph;
        glyph.left = slot->bitmap_left;
        glyph.top = slot->bitmap_top;
        glyph.width = static_cast<int>(slot->bitmap.width);
        glyph.rows = static_cast<int>(slot->bitmap.rows);
        // FreeType gives the advance in 1/64 pixel; adding 32 rounds to the nearest pixel, e.g.
        // 435 (6.8 pixels) gives 467 >> 6 = 7.
        glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
        glyph.coverage.resize(static_cast<std::size_t>(glyph.width) * static_cast<std::size_t>(glyph.rows));
        // FreeType's rows are pitch bytes apart, which can be more than the width; the copy packs
        // them without gaps.
        for (int row = 0; row < glyph.rows; ++row)
            for (int column = 0; column < glyph.width; ++column)
                glyph.coverage[static_cast<std::size_t>(row * glyph.width + column)] =
                    slot->bitmap.buffer[row * slot->bitmap.pitch + column];
    }
    // References into a std::map survive later insertions, so callers may keep the returned glyph
    // while asking for others.
    return cache_.emplace(key, std::move(glyph)).first->second;
}

int Fonts::TextWidth(Face face, int pixelSize, const std::string &utf8) {
    int width = 0;
    for (char32_t code : CodePoints(utf8)) width += GlyphFor(face, pixelSize, code).advance;
    return width;
}

std::vector<char32_t> CodePoints(const std::string &utf8) {
    std::vector<char32_t> codes;
    for (std::size_t at = 0; at < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[at]);
        const int extra = lead >= 0xF0 && lead < 0xF5 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 && lead < 0xE0 ? 1 : 0;
        // The shift leaves the payload bits of the lead byte: E2 82 AC has extra 2, so E2 & 0F =
        // 2, and the next two bytes make it 82 and then 20AC (hex), the euro sign.
        char32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
        // A sequence cut off by the end of the text is not valid, so the loop below never reads
        // past it.
        bool valid = extra > 0 && at + static_cast<std::size_t>(extra) < utf8.size();
        for (int i = 1; valid && i <= extra; ++i) {
            const auto next = static_cast<unsigned char>(utf8[at + static_cast<std::size_t>(i)]);
            valid = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        if (extra > 0 && valid) {
            codes.push_back(code);
            at += static_cast<std::size_t>(extra) + 1;
        } else {
            // Only one byte is consumed, so decoding picks up again at the very next byte.
            codes.push_back(lead);
            ++at;
        }
    }
    return codes;
}

}  // namespace simhost::render
