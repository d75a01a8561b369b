// Turns an X11 bitmap font (PCF, optionally gzip-compressed) into the BMP
// strip the emulator's font loader reads:
//   row 0: marker pixels, broken by one run per glyph ("!" to "~" in order);
//   rows 1 and below: the glyphs in the ink colour on a background colour,
//   which the loader takes from the bottom-left pixel as the transparent one.
//
// Usage: zolv_make_font FONT.pcf[.gz] OUT.bmp HEIGHT TOP [options]
//   HEIGHT   image height, marker row included
//   TOP      blank rows between the marker row and the font's ascent line
//   --ink RRGGBB        glyph colour (default e0e0e0)
//   --proportional      cut each glyph to its ink plus one column of spacing
//                       (default: the font's own advance width)
//
// The shipped images are made by the "fonts" build target from fonts of
// Debian's xfonts-base package (the public-domain misc-fixed family).
#include <SDL/SDL.h>
#include <zlib.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Glyph {
    int left = 0, right = 0, width = 0, ascent = 0, descent = 0;
    std::vector<std::vector<bool>> rows;  // (ascent + descent) rows of (right - left) pixels
};

struct Font {
    int ascent = 0, descent = 0;
    std::vector<Glyph> glyphs;
    std::vector<int> glyphOfCode = std::vector<int>(256, -1);
};

[[noreturn]] void fail(const char* what) {
    fprintf(stderr, "zolv_make_font: %s\n", what);
    exit(1);
}

std::vector<uint8_t> readFile(const char* path) {
    gzFile f = gzopen(path, "rb");  // reads plain files as they are, too
    if (!f) fail("cannot open the font file");
    std::vector<uint8_t> data;
    uint8_t buf[65536];
    int n;
    while ((n = gzread(f, buf, sizeof buf)) > 0) data.insert(data.end(), buf, buf + n);
    gzclose(f);
    return data;
}

// A bounds-checked reader over one table; each table chooses its byte order.
struct Reader {
    const std::vector<uint8_t>& data;
    size_t pos;
    bool msb = false;

    uint32_t byte() {
        if (pos >= data.size()) fail("font file is cut short");
        return data[pos++];
    }
    uint32_t u16() {
        const uint32_t a = byte(), b = byte();
        return msb ? (a << 8 | b) : (b << 8 | a);
    }
    int32_t i16() { return int16_t(u16()); }
    int32_t i32() {
        const uint32_t a = byte(), b = byte(), c = byte(), d = byte();
        return int32_t(msb ? (a << 24 | b << 16 | c << 8 | d) : (d << 24 | c << 16 | b << 8 | a));
    }
};

constexpr int32_t PCF_ACCELERATORS = 1 << 1, PCF_METRICS = 1 << 2, PCF_BITMAPS = 1 << 3,
                  PCF_BDF_ENCODINGS = 1 << 5, PCF_BDF_ACCELERATORS = 1 << 8;
constexpr int32_t PCF_BYTE_MSB = 1 << 2, PCF_BIT_MSB = 1 << 3, PCF_COMPRESSED_METRICS = 0x100;

Font readPcf(const std::vector<uint8_t>& data) {
    Reader head{data, 0};
    if (head.i32() != 0x70636601) fail("not a PCF font");
    const int32_t count = head.i32();
    size_t tables[9] = {};
    bool have[9] = {};
    for (int32_t i = 0; i < count; i++) {
        const int32_t type = head.i32();
        head.i32();  // format, repeated at the table's start
        head.i32();  // size
        const int32_t offset = head.i32();
        for (int bit = 0; bit < 9; bit++)
            if (type == (1 << bit)) {
                tables[bit] = size_t(offset);
                have[bit] = true;
            }
    }
    auto open = [&](int32_t type, int32_t* format) {
        int bit = 0;
        while ((1 << bit) != type) bit++;
        if (!have[bit]) fail("font lacks a needed table");
        Reader r{data, tables[bit]};
        *format = r.i32();  // always little-endian
        r.msb = (*format & PCF_BYTE_MSB) != 0;
        return r;
    };

    Font font;
    int32_t format;
    {
        Reader r = open(have[8] ? PCF_BDF_ACCELERATORS : PCF_ACCELERATORS, &format);
        for (int i = 0; i < 8; i++) r.byte();  // flags and padding
        font.ascent = r.i32();
        font.descent = r.i32();
    }
    {
        Reader r = open(PCF_METRICS, &format);
        const bool compressed = (format & PCF_COMPRESSED_METRICS) != 0;
        const int32_t n = compressed ? r.i16() : r.i32();
        if (n < 0) fail("bad glyph count");
        font.glyphs.resize(size_t(n));
        for (Glyph& g : font.glyphs) {
            if (compressed) {
                g.left = int(r.byte()) - 0x80;
                g.right = int(r.byte()) - 0x80;
                g.width = int(r.byte()) - 0x80;
                g.ascent = int(r.byte()) - 0x80;
                g.descent = int(r.byte()) - 0x80;
            } else {
                g.left = r.i16();
                g.right = r.i16();
                g.width = r.i16();
                g.ascent = r.i16();
                g.descent = r.i16();
                r.u16();  // attributes
            }
        }
    }
    {
        Reader r = open(PCF_BITMAPS, &format);
        const int32_t n = r.i32();
        if (n != int32_t(font.glyphs.size())) fail("bitmap and metric counts differ");
        std::vector<int32_t> offsets(static_cast<size_t>(n));
        for (auto& o : offsets) o = r.i32();
        for (int i = 0; i < 4; i++) r.i32();  // sizes for every padding
        const size_t base = r.pos;
        const int pad = 1 << (format & 3);
        const int unit = 1 << ((format >> 4) & 3);
        const bool bitMsb = (format & PCF_BIT_MSB) != 0, byteMsb = (format & PCF_BYTE_MSB) != 0;
        for (int32_t i = 0; i < n; i++) {
            Glyph& g = font.glyphs[size_t(i)];
            const int w = g.right - g.left, h = g.ascent + g.descent;
            if (w < 0 || h < 0 || w > 256 || h > 256) fail("bad glyph size");
            const int stride = (w + 7) / 8 + pad - 1 - ((w + 7) / 8 + pad - 1) % pad;
            Reader rows{data, base + size_t(offsets[size_t(i)])};
            for (int y = 0; y < h; y++) {
                std::vector<uint8_t> line(static_cast<size_t>(stride));
                for (auto& b : line) b = uint8_t(rows.byte());
                if (byteMsb != bitMsb && unit > 1)
                    for (size_t k = 0; k + size_t(unit) <= line.size(); k += size_t(unit))
                        for (int a = 0, z = unit - 1; a < z; a++, z--) std::swap(line[k + a], line[k + z]);
                std::vector<bool> pixels(static_cast<size_t>(w));
                for (int x = 0; x < w; x++) {
                    const uint8_t b = line[size_t(x / 8)];
                    pixels[size_t(x)] = bitMsb ? (b >> (7 - x % 8)) & 1 : (b >> (x % 8)) & 1;
                }
                g.rows.push_back(pixels);
            }
        }
    }
    {
        Reader r = open(PCF_BDF_ENCODINGS, &format);
        const int32_t min2 = r.i16(), max2 = r.i16(), min1 = r.i16(), max1 = r.i16();
        r.i16();  // default character
        for (int32_t b1 = min1; b1 <= max1; b1++)
            for (int32_t b2 = min2; b2 <= max2; b2++) {
                const uint32_t index = r.u16();
                const int32_t code = b1 * 256 + b2;
                if (b1 == 0 && code < 256 && index != 0xFFFF && index < font.glyphs.size())
                    font.glyphOfCode[size_t(code)] = int(index);
            }
    }
    return font;
}

struct Rgb { uint8_t r, g, b; };

Rgb parseColour(const char* text) {
    const unsigned long v = strtoul(text, nullptr, 16);
    return {uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        fprintf(stderr, "usage: %s FONT.pcf[.gz] OUT.bmp HEIGHT TOP [--ink RRGGBB] [--proportional]\n", argv[0]);
        return 2;
    }
    const int height = atoi(argv[3]), top = atoi(argv[4]);
    Rgb ink = {0xE0, 0xE0, 0xE0};
    bool proportional = false;
    for (int i = 5; i < argc; i++) {
        if (!strcmp(argv[i], "--ink") && i + 1 < argc) ink = parseColour(argv[++i]);
        else if (!strcmp(argv[i], "--proportional")) proportional = true;
        else fail("unknown option");
    }
    const Font font = readPcf(readFile(argv[1]));
    const int baseline = 1 + top + font.ascent;  // first row below the ascent
    if (height < 2 || baseline + font.descent > height)
        fprintf(stderr, "zolv_make_font: warning: descenders are cut by the image height\n");

    // Lay out the cells: a marker column, then each glyph's columns.
    struct Cell { const Glyph* g; int x, width, shift; };
    std::vector<Cell> cells;
    int x = 1;
    for (int code = '!'; code <= '~'; code++) {
        const int index = font.glyphOfCode[size_t(code)];
        if (index < 0) fail("font lacks a printable character");
        const Glyph& g = font.glyphs[size_t(index)];
        Cell c{&g, x, g.width, 0};
        if (proportional) {
            int first = 1 << 30, last = -1;
            for (const auto& row : g.rows)
                for (int px = 0; px < int(row.size()); px++)
                    if (row[size_t(px)]) {
                        if (px < first) first = px;
                        if (px > last) last = px;
                    }
            if (last < 0) first = last = 0;
            c.width = last - first + 2;  // the ink and one column of spacing
            c.shift = -(g.left + first);  // moves the first ink column to the cell's left edge
        }
        cells.push_back(c);
        x += c.width + 1;
    }
    const int width = x;

    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 24, 0xFF0000, 0xFF00, 0xFF, 0);
    if (!s) fail("cannot create the image");
    const Uint32 background = SDL_MapRGB(s->format, 0, 0, 0);
    const Uint32 marker = SDL_MapRGB(s->format, 255, 0, 255);
    const Uint32 run = SDL_MapRGB(s->format, 0, 255, 0);
    const Uint32 inkPixel = SDL_MapRGB(s->format, ink.r, ink.g, ink.b);
    SDL_FillRect(s, nullptr, background);
    SDL_Rect markerRow = {0, 0, Uint16(width), 1};
    SDL_FillRect(s, &markerRow, marker);
    for (const Cell& c : cells) {
        SDL_Rect r = {Sint16(c.x), 0, Uint16(c.width), 1};
        SDL_FillRect(s, &r, run);
        const Glyph& g = *c.g;
        for (int gy = 0; gy < int(g.rows.size()); gy++) {
            const int py = baseline - g.ascent + gy;
            if (py < 1 || py >= height) continue;
            for (int gx = 0; gx < int(g.rows[size_t(gy)].size()); gx++) {
                if (!g.rows[size_t(gy)][size_t(gx)]) continue;
                const int px = c.x + g.left + c.shift + gx;
                if (px < c.x || px >= c.x + c.width) continue;
                SDL_Rect p = {Sint16(px), Sint16(py), 1, 1};
                SDL_FillRect(s, &p, inkPixel);
            }
        }
    }
    if (SDL_SaveBMP(s, argv[2]) != 0) fail("cannot write the image");
    SDL_FreeSurface(s);
    printf("%s: %d x %d, %zu glyphs\n", argv[2], width, height, cells.size());
    return 0;
}
