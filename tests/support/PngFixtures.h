// PNG fixtures written at test time through libpng itself, whatever the
// program's own writer does: a picture of any depth and colour type from
// its packed rows, top row first.
#pragma once
#include <gtest/gtest.h>

#include <stdio.h>

#include <string>

#include <png.h>

// Writes height rows of the packed bytes at rows, rowBytes apart (0: the
// one row again for every row, for large plain pictures).
inline void WritePngRows(const std::string& path, int width, int height, int bitDepth, int colourType,
                         const unsigned char* rows, size_t rowBytes)
{
    FILE* file = fopen(path.c_str(), "wb");
    ASSERT_NE(nullptr, file) << path;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, bitDepth, colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; y++)
        png_write_row(png, const_cast<unsigned char*>(rows + (size_t)y * rowBytes));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    fclose(file);
}
