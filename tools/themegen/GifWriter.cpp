// GIF encoding through giflib, with the palette quantisation the encoder needs.
#include "tools/themegen/GifWriter.h"

#include <gif_lib.h>

#include <algorithm>
#include <cassert>
#include <map>
#include <stdexcept>

namespace corvane::themegen {
namespace {

// Encodes a picture as a GIF in memory. encodeGif counts the opaque colours and takes them as the
// palette if they fit; otherwise medianCut reduces them, working on Entry records of a colour and
// its pixel count. nearest then ties each colour to a palette index, and giflib writes the rows,
// handing its output to writeToVector, which appends it to the result. The giflib calls depend on
// their order: open, version, screen, control block, image, lines, close.
struct Entry {
    uint32_t rgb;
    uint64_t count;
};

int channel(uint32_t rgb, int c) {
    return int(rgb >> (16 - 8 * c) & 0xFF);
}

// Splits the colour population into at most limit boxes, each time cutting the box whose spread
// weighs most at the median of its longest side; each box becomes its pixels' mean colour. The
// cuts follow the pixel counts, so long smooth ramps keep many close steps.
std::vector<uint32_t> medianCut(std::vector<Entry> entries, size_t limit) {
    // A half-open range of entries. The boxes together cover all entries without overlap, and
    // sorting inside one box leaves the others valid.
    struct Box {
        size_t begin, end;
    };
    auto spread = [&](const Box& box, int& axis) {
        // Starting below zero makes the first channel set axis even when its spread is 0; ties
        // keep the earlier channel.
        int best = -1;
        for (int c = 0; c < 3; ++c) {
            int lo = 255, hi = 0;
            for (size_t i = box.begin; i < box.end; ++i) {
                lo = std::min(lo, channel(entries[i].rgb, c));
                hi = std::max(hi, channel(entries[i].rgb, c));
            }
            if (hi - lo > best) {
                best = hi - lo;
                axis = c;
            }
        }
        return best;
    };
    auto weight = [&](const Box& box) {
        uint64_t n = 0;
        for (size_t i = box.begin; i < box.end; ++i) n += entries[i].count;
        return n;
    };

    std::vector<Box> boxes{{0, entries.size()}};
    while (boxes.size() < limit) {
        size_t chosen = boxes.size();
        uint64_t bestScore = 0;
        int chosenAxis = 0;
        for (size_t b = 0; b < boxes.size(); ++b) {
            // A single colour cannot be split. Once all boxes are like this, chosen stays at
            // boxes.size() and the loop ends below the limit.
            if (boxes[b].end - boxes[b].begin < 2) continue;
            int axis = 0;
            // A spread of 10 over 900 pixels scores 9000 and is cut before a spread of 100 over 50
            // pixels, which scores 5000.
            const uint64_t score = uint64_t(spread(boxes[b], axis)) * weight(boxes[b]);
            if (score > bestScore) {
                bestScore = score;
                chosen = b;
                chosenAxis = axis;
            }
        }
        if (chosen == boxes.size()) break;
        Box box = boxes[chosen];
        std::sort(entries.begin() + long(box.begin), entries.begin() + long(box.end),
                  [&](const Entry& a, const Entry& b) {
                      const int ca = channel(a.rgb, chosenAxis), cb = channel(b.rgb, chosenAxis);
                      // Ordering equal channel values by the whole colour makes the cut, and so
                      // the file, the same on every run.
                      return ca != cb ? ca < cb : a.rgb < b.rgb;
                  });
        const uint64_t half = weight(box) / 2;
        uint64_t running = 0;
        size_t cut = box.begin + 1;
        // Stopping before the last entry keeps the upper box from being empty. With counts 1, 1,
        // 10 half is 6, which is never reached, so the cut falls before the third entry.
        for (size_t i = box.begin; i < box.end - 1; ++i) {
            running += entries[i].count;
            cut = i + 1;
            if (running >= half) break;
        }
        boxes[chosen] = {box.begin, cut};
        boxes.push_back({cut, box.end});
    }

    std::vector<uint32_t> palette;
    for (const Box& box : boxes) {
        uint64_t sum[3] = {0, 0, 0};
        // n is above zero because no box is empty: encodeGif calls this with more colours than the
        // limit, each counted at least once.
        const uint64_t n = weight(box);
        for (size_t i = box.begin; i < box.end; ++i) {
            for (int c = 0; c < 3; ++c)
                sum[c] += uint64_t(channel(entries[i].rgb, c)) * entries[i].count;
        }
        uint32_t rgb = 0;
        // Adding n / 2 rounds to nearest: one pixel of 10 and three of 11 give (43 + 2) / 4 = 11,
        // where plain division would give 10.
        for (int c = 0; c < 3; ++c) rgb = rgb << 8 | uint32_t((sum[c] + n / 2) / n);
        palette.push_back(rgb);
    }
    std::sort(palette.begin(), palette.end());
    // Different boxes can have the same mean, so the palette may come out shorter than limit.
    palette.erase(std::unique(palette.begin(), palette.end()), palette.end());
    return palette;
}

size_t nearest(const std::vector<uint32_t>& palette, uint32_t rgb) {
    size_t best = 0;
    int bestDistance = 1 << 30;
    for (size_t i = 0; i < palette.size(); ++i) {
        int d = 0;
        for (int c = 0; c < 3; ++c) {
            const int delta = channel(palette[i], c) - channel(rgb, c);
            // Squared distance, at most 3 * 255 * 255 = 195075, well below the starting value. An
            // exact match gives 0 and wins.
            d += delta * delta;
        }
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

int writeToVector(GifFileType* gif, const GifByteType* data, int length) {
    // UserData is the vector that encodeGif passes to EGifOpen; it must live until the file is
    // closed.
    auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
    out->insert(out->end(), data, data + length);
    return length;
}

[[noreturn]] void gifFailed(const char* step, int code) {
    const char* text = GifErrorString(code);
    throw std::runtime_error(std::string("GIF encoding failed at ") + step + ": " +
                             (text ? text : "unknown fault"));
}

}  // namespace

std::vector<uint8_t> encodeGif(const host::Picture& picture) {
    const int w = picture.width();
    const int h = picture.height();
    assert(w > 0 && h > 0);

    // The colour population of the opaque pixels.
    std::map<uint32_t, uint64_t> population;
    bool transparent = false;
    for (uint32_t p : picture.pixels()) {
        assert((p >> 24) == 0 || (p >> 24) == 0xFF);
        if ((p >> 24) == 0) {
            transparent = true;
        } else {
            ++population[p & 0xFFFFFF];
        }
    }
    // A transparent pixel needs an index of its own, which leaves 255 for colours.
    const size_t limit = transparent ? 255 : 256;
    std::vector<uint32_t> palette;
    if (population.size() <= limit) {
        for (const auto& [rgb, count] : population) palette.push_back(rgb);
    } else {
        std::vector<Entry> entries;
        for (const auto& [rgb, count] : population) entries.push_back({rgb, count});
        palette = medianCut(std::move(entries), limit);
    }
    std::map<uint32_t, uint8_t> indexOf;
    for (const auto& [rgb, count] : population) indexOf[rgb] = uint8_t(nearest(palette, rgb));

    // The transparent entry follows the last colour. A fully transparent picture has an empty
    // palette and uses index 0.
    const int transparentIndex = transparent ? int(palette.size()) : -1;
    const size_t used = palette.size() + (transparent ? 1 : 0);
    // GIF colour tables hold a power of two: five colours and the transparent entry make 6, so the
    // table gets 8, the spare ones black.
    size_t mapSize = 2;
    while (mapSize < used) mapSize *= 2;
    std::vector<GifColorType> colours(mapSize, GifColorType{0, 0, 0});
    for (size_t i = 0; i < palette.size(); ++i) {
        colours[i] = {GifByteType(palette[i] >> 16), GifByteType(palette[i] >> 8),
                      GifByteType(palette[i])};
    }

    std::vector<uint8_t> out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, writeToVector, &error);
    if (!gif) gifFailed("open", error);
    ColorMapObject* map = GifMakeMapObject(int(mapSize), colours.data());
    auto abandon = [&](const char* step) {
        // The code is read before EGifCloseFile, which releases gif. This path frees the map as
        // well and does not return, since gifFailed throws.
        const int code = gif->Error;
        GifFreeMapObject(map);
        EGifCloseFile(gif, &error);
        gifFailed(step, code);
    };
    if (!map) abandon("colour map");
    // The graphics control block belongs to GIF89a, and the version goes out with the screen
    // descriptor, so it is set first.
    EGifSetGifVersion(gif, true);
    if (EGifPutScreenDesc(gif, w, h, 8, 0, map) == GIF_ERROR) abandon("screen");
    if (transparent) {
        GraphicsControlBlock gcb{};
        gcb.DisposalMode = DISPOSAL_UNSPECIFIED;
        gcb.UserInputFlag = false;
        gcb.DelayTime = 0;
        gcb.TransparentColor = transparentIndex;
        GifByteType block[4];
        EGifGCBToExtension(&gcb, block);
        // A control block applies to the image that follows it, so it must be written before the
        // image descriptor.
        if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, block) == GIF_ERROR) {
            abandon("control block");
        }
    }
    // No local colour map is given, so the image uses the global one from the screen descriptor.
    if (EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr) == GIF_ERROR) abandon("image");
    std::vector<GifPixelType> row(static_cast<size_t>(w));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint32_t p = picture.pixel(x, y);
            row[size_t(x)] =
                (p >> 24) == 0 ? GifPixelType(transparentIndex) : indexOf[p & 0xFFFFFF];
        }
        if (EGifPutLine(gif, row.data(), w) == GIF_ERROR) abandon("pixels");
    }
    GifFreeMapObject(map);
    // Closing writes the trailer, so out is a complete file only after this call succeeds.
    if (EGifCloseFile(gif, &error) == GIF_ERROR) gifFailed("close", error);
    return out;
}

}  // namespace corvane::themegen
