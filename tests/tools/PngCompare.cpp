// png_compare EXPECTED ACTUAL TOLERANCE [DIFF]: exit 0 when both images have the same size and no
// channel of any pixel differs by more than TOLERANCE; 1 when they differ (a diff image marks the
// differing pixels in red), 2 when an image cannot be read.
#include <stb_image.h>
#include <stb_image_write.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: png_compare EXPECTED ACTUAL TOLERANCE [DIFF]\n");
        return 2;
    }
    int tolerance = std::atoi(argv[3]);
    int ew, eh, en, aw, ah, an;
    unsigned char* e = stbi_load(argv[1], &ew, &eh, &en, 4);
    unsigned char* a = stbi_load(argv[2], &aw, &ah, &an, 4);
    if (!e || !a) {
        std::fprintf(stderr, "png_compare: cannot read %s\n", !e ? argv[1] : argv[2]);
        return 2;
    }
    if (ew != aw || eh != ah) {
        std::fprintf(stderr, "png_compare: sizes differ, %dx%d expected, %dx%d actual\n", ew, eh, aw, ah);
        return 1;
    }
    long bad = 0;
    int worst = 0;
    std::vector<unsigned char> diff(size_t(ew) * eh * 4, 0);
    for (size_t i = 0; i < size_t(ew) * eh; ++i) {
        int d = 0;
        for (int c = 0; c < 4; ++c) d = std::max(d, std::abs(int(e[i * 4 + c]) - int(a[i * 4 + c])));
        worst = std::max(worst, d);
        unsigned char grey = (unsigned char)((e[i * 4] + e[i * 4 + 1] + e[i * 4 + 2]) / 12);
        diff[i * 4] = d > tolerance ? 255 : grey;
        diff[i * 4 + 1] = d > tolerance ? 0 : grey;
        diff[i * 4 + 2] = d > tolerance ? 0 : grey;
        diff[i * 4 + 3] = 255;
        if (d > tolerance) ++bad;
    }
    std::printf("png_compare: %ld of %d pixels differ by more than %d (largest difference %d)\n", bad, ew * eh,
                tolerance, worst);
    if (bad > 0 && argc > 4) stbi_write_png(argv[4], ew, eh, 4, diff.data(), ew * 4);
    stbi_image_free(e);
    stbi_image_free(a);
    return bad > 0 ? 1 : 0;
}
