// PNG files through libpng. libpng reports errors by longjmp, so the calls
// live in functions whose locals need no destructors.
#include <png.h>

#include <cstdio>
#include <stdexcept>

#include "simhost/render.h"

namespace simhost::render {
namespace {

// Closes the file on every way out of a scope, exceptions included. The handle is null when the
// open failed, which the caller has to check before use.
struct File {
    std::FILE *handle;
    explicit File(const std::string &path, const char *mode) : handle(std::fopen(path.c_str(), mode)) {}
    ~File() {
        if (handle != nullptr) std::fclose(handle);
    }
    File(const File &) = delete;
    File &operator=(const File &) = delete;
};

bool Encode(std::FILE *out, const Image &image) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    // A libpng error in any later call jumps back to this setjmp, which then returns non-zero and
    // leads to the clean-up. png and info are set before it and not changed until they are
    // destroyed, so their values are still good after the jump.
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, out);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.Width()), static_cast<png_uint_32>(image.Height()), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 6);
    png_write_info(png, info);
    // Image packs its rows without padding, so row r starts at r * stride and can go to libpng
    // without a copy.
    const std::size_t stride = static_cast<std::size_t>(image.Width()) * 3;
    for (int row = 0; row < image.Height(); ++row)
        png_write_row(png, image.Bytes().data() + stride * static_cast<std::size_t>(row));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// Reads any PNG as 8-bit RGB into rows; false on any error.
bool Decode(std::FILE *in, std::vector<std::uint8_t> *rgb, png_uint_32 *width, png_uint_32 *height) {
    // The pixels go into the caller's vector, because a jump out of this function would skip the
    // destructor of a local one.
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, in);
    png_read_info(png, info);
    // These four settings bring the colour types to one layout: palettes and low bit depths are
    // expanded, 16-bit samples cut to 8, alpha dropped and grey repeated as RGB.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_strip_alpha(png);
    png_set_gray_to_rgb(png);
    // Makes info describe the rows after the conversions; without it the row size checked below
    // would still be that of the file.
    png_read_update_info(png, info);
    *width = png_get_image_width(png, info);
    *height = png_get_image_height(png, info);
    // The size limit of 32768 a side is checked before memory is reserved, and png_error ends in
    // the clean-up above, so the caller just sees false.
    if (png_get_rowbytes(png, info) != static_cast<std::size_t>(*width) * 3 || *width > 1u << 15 || *height > 1u << 15)
        png_error(png, "unexpected layout");
    rgb->resize(static_cast<std::size_t>(*width) * *height * 3);
    for (png_uint_32 row = 0; row < *height; ++row)
        png_read_row(png, rgb->data() + static_cast<std::size_t>(row) * *width * 3, nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

}  // namespace

// An existing file at the path is emptied as soon as it is opened, so a failed write does not
// leave the old picture in place.
void WritePng(const Image &image, const std::string &path) {
    bool written = false;
    {
        File out(path, "wb");
        if (out.handle == nullptr) throw std::runtime_error("cannot create " + path);
        // The flush brings out write errors, such as a full disk, while they can still be seen;
        // the destructor ignores what fclose returns.
        written = Encode(out.handle, image) && std::fflush(out.handle) == 0 && std::ferror(out.handle) == 0;
    }
    if (!written) throw std::runtime_error("cannot write the picture " + path);
}

Image ReadPng(const std::string &path) {
    File in(path, "rb");
    if (in.handle == nullptr) throw std::runtime_error("cannot open " + path);
    std::vector<std::uint8_t> rgb;
    png_uint_32 width = 0, height = 0;
    if (!Decode(in.handle, &rgb, &width, &height)) throw std::runtime_error(path + " is not a readable PNG");
    // Decode has limited both sides to 32768, so the casts to int keep their values.
    Image image(static_cast<int>(width), static_cast<int>(height), {0, 0, 0});
    for (png_uint_32 y = 0; y < height; ++y)
        for (png_uint_32 x = 0; x < width; ++x) {
            // With a width of 4, the pixel x = 2, y = 1 starts at (1 * 4 + 2) * 3 = 18.
            const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 3;
            image.Set(static_cast<int>(x), static_cast<int>(y), {rgb[at], rgb[at + 1], rgb[at + 2]});
        }
    return image;
}

}  // namespace simhost::render
