#pragma once
// The interface's sprites, packed into RGBA pages of 2048x2048. Sprites are generated at start-up
// from data descriptions (SpriteGenerator) or loaded from PNG files; a backend uploads the pages
// and sets their texture ids. One atlas serves the process.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ui/Sprite.h"

namespace engine::ui {

class SpriteAtlas {
public:
    static SpriteAtlas& Shared();

    static constexpr int PageSize = 2048;

    // Copies the RGBA pixels (rows from the top) into a page; replaces a sprite of the same name.
    // Null (logged) when the size is not positive or larger than a page.
    SpriteRef Add(const std::string& name, int width, int height, const std::vector<uint8_t>& rgba,
                  const glm::vec4& border = glm::vec4(0.0f));
    // Loads a PNG file as a sprite; null (logged) when it cannot be read.
    SpriteRef LoadPng(const std::string& name, const std::string& path);
    // Null (and no log) when there is none.
    SpriteRef Find(const std::string& name) const;
    // Logs an error when there is none.
    SpriteRef Get(const std::string& name) const;
    bool Has(const std::string& name) const { return _sprites.count(name) != 0; }
    std::vector<std::string> Names() const;

    // A 4x4 white sprite every plain rectangle draws with.
    SpriteRef White();

    int PageCount() const { return int(_pages.size()); }
    const std::vector<uint8_t>& PagePixels(int page) const { return _pages[size_t(page)].pixels; }
    // Bumps on every change of a page, so the backend knows when to upload again.
    uint64_t PageVersion(int page) const { return _pages[size_t(page)].version; }
    // Texture handle for a page, set by the backend (0 until then).
    uint64_t TextureId(int page) const { return page < int(_pages.size()) ? _pages[size_t(page)].textureId : 0; }
    void SetTextureId(int page, uint64_t id);

    // Drops every sprite and page (tests).
    void Reset();

private:
    struct Page {
        std::vector<uint8_t> pixels;
        int shelfY = 0;
        int shelfHeight = 0;
        int cursorX = 0;
        uint64_t version = 1;
        uint64_t textureId = 0;
    };
    bool Allocate(int width, int height, int& page, int& x, int& y);

    std::vector<Page> _pages;
    std::unordered_map<std::string, SpriteRef> _sprites;
};

}  // namespace engine::ui
