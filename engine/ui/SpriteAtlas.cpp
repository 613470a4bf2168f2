/*
 * Packs sprite images into square RGBA pages and hands out shared descriptions of where each one
 * lies. Add checks the input, reserves space in rows from the top of a page, copies the pixels
 * with a repeated edge, and files the sprite under its name; PNG files and the built-in white
 * sprite go through it too. Pages are appended as the earlier ones run out of room, and page
 * indices stay valid until Reset.
 */
#include "engine/ui/SpriteAtlas.h"

#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"

namespace engine::ui {

SpriteAtlas& SpriteAtlas::Shared() {
    static SpriteAtlas atlas;
    return atlas;
}

bool SpriteAtlas::Allocate(int width, int height, int& page, int& x, int& y) {
    // One pixel of padding keeps linear filtering from bleeding between neighbours.
    int w = width + 2, h = height + 2;
    for (size_t i = 0; i < _pages.size(); ++i) {
        Page& p = _pages[i];
        // The current row is full, so the next one starts below its tallest sprite.
        if (p.cursorX + w > PageSize) {
            p.shelfY += p.shelfHeight;
            p.shelfHeight = 0;
            p.cursorX = 0;
        }
        if (p.shelfY + h > PageSize) continue;
        page = int(i);
        // Skips the padding pixel: on a new page a 30 by 20 sprite takes a 32 by 22 cell and
        // starts at 1,1, and the next one in the row starts at x 33.
        x = p.cursorX + 1;
        y = p.shelfY + 1;
        p.cursorX += w;
        p.shelfHeight = std::max(p.shelfHeight, h);
        return true;
    }
    Page fresh;
    fresh.pixels.assign(size_t(PageSize) * PageSize * 4, 0);
    _pages.push_back(std::move(fresh));
    // Ends after one more call, because Add has refused sizes that would not fit an empty page
    // with padding.
    return Allocate(width, height, page, x, y);
}

SpriteRef SpriteAtlas::Add(const std::string& name, int width, int height, const std::vector<uint8_t>& rgba,
                           const glm::vec4& border) {
    if (width <= 0 || height <= 0 || width > PageSize - 2 || height > PageSize - 2) {
        Log::Error("SpriteAtlas.Add: sprite {0} has the unusable size {1}x{2}.", name, width, height);
        return nullptr;
    }
    if (rgba.size() < size_t(width) * size_t(height) * 4) {
        Log::Error("SpriteAtlas.Add: sprite {0} has {1} bytes for {2}x{3} pixels.", name, rgba.size(), width, height);
        return nullptr;
    }
    int page = 0, x = 0, y = 0;
    Allocate(width, height, page, x, y);
    // Taken after Allocate, which may grow the page list and move its elements.
    Page& p = _pages[size_t(page)];
    auto row = [&](int py) { return p.pixels.data() + (size_t(py) * PageSize) * 4; };
    for (int r = 0; r < height; ++r) std::memcpy(row(y + r) + size_t(x) * 4, rgba.data() + size_t(r) * width * 4, size_t(width) * 4);
    // Repeat the edge pixels into the padding.
    for (int r = -1; r <= height; ++r) {
        // Rows -1 and height lie in the padding and reuse the nearest real row, so the corners are
        // filled as well.
        int sr = std::clamp(r, 0, height - 1);
        uint8_t* dst = row(y + r);
        const uint8_t* src = rgba.data() + size_t(sr) * width * 4;
        if (r < 0 || r == height) std::memcpy(dst + size_t(x) * 4, src, size_t(width) * 4);
        std::memcpy(dst + size_t(x - 1) * 4, src, 4);
        std::memcpy(dst + size_t(x + width) * 4, src + size_t(width - 1) * 4, 4);
    }
    ++p.version;
    auto sprite = std::make_shared<Sprite>();
    if (border != glm::vec4(0.0f)) {
        // Rows run from the top: the top inset comes first. Linear filtering reads up to one
        // pixel past the centre slice.
        const int x0 = std::max(int(std::floor(border.x)) - 1, 0), x1 = std::min(int(std::ceil(float(width) - border.z)) + 1, width);
        const int y0 = std::max(int(std::floor(border.w)) - 1, 0), y1 = std::min(int(std::ceil(float(height) - border.y)) + 1, height);
        // For a 16 pixel wide sprite with insets of 4, columns 3 to 12 are tested, one more on
        // either side than the centre's 4 to 11. An empty range does not count as white.
        bool white = x0 < x1 && y0 < y1;
        for (int r = y0; white && r < y1; ++r)
            for (int c = x0; white && c < x1; ++c) {
                const uint8_t* px = rgba.data() + (size_t(r) * size_t(width) + size_t(c)) * 4;
                white = px[0] == 255 && px[1] == 255 && px[2] == 255 && px[3] == 255;
            }
        sprite->whiteCentre = white;
    }
    sprite->name = name;
    sprite->page = page;
    sprite->uvMin = glm::vec2(float(x) / PageSize, float(y) / PageSize);
    sprite->uvMax = glm::vec2(float(x + width) / PageSize, float(y + height) / PageSize);
    sprite->width = width;
    sprite->height = height;
    sprite->border = border;
    // Adding a name again replaces the entry. Holders of the old sprite keep it, and its pixels
    // stay on the page.
    _sprites[name] = sprite;
    return sprite;
}

SpriteRef SpriteAtlas::LoadPng(const std::string& name, const std::string& path) {
    int w = 0, h = 0, n = 0;
    // The final 4 asks for four channels whatever the file holds, which is the layout Add expects.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) {
        Log::Error("SpriteAtlas.LoadPng: could not read {0} for sprite {1}.", path, name);
        return nullptr;
    }
    std::vector<uint8_t> pixels(data, data + size_t(w) * size_t(h) * 4);
    stbi_image_free(data);
    return Add(name, w, h, pixels);
}

SpriteRef SpriteAtlas::Find(const std::string& name) const {
    auto it = _sprites.find(name);
    return it == _sprites.end() ? nullptr : it->second;
}

SpriteRef SpriteAtlas::Get(const std::string& name) const {
    auto s = Find(name);
    if (!s) Log::Error("SpriteAtlas.Get: there is no sprite named {0}.", name);
    return s;
}

std::vector<std::string> SpriteAtlas::Names() const {
    std::vector<std::string> out;
    for (auto& [k, v] : _sprites) out.push_back(k);
    std::sort(out.begin(), out.end());
    return out;
}

SpriteRef SpriteAtlas::White() {
    if (auto s = Find("__white")) return s;
    // 4 by 4 pixels of 4 bytes make the 64. Made on first use, and again after a Reset.
    return Add("__white", 4, 4, std::vector<uint8_t>(64, 255));
}

void SpriteAtlas::SetTextureId(int page, uint64_t id) {
    if (page >= 0 && page < int(_pages.size())) _pages[size_t(page)].textureId = id;
}

void SpriteAtlas::Reset() {
    // Sprites still held elsewhere stay alive, but their page numbers no longer refer to these
    // pages, so they must be added again.
    _pages.clear();
    _sprites.clear();
}

}  // namespace engine::ui
