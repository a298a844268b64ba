// Draws the game's icon with its own raster into an icon theme folder, as the build installs it:
//   maneken-icons OUT_DIR NAME  →  OUT_DIR/<N>x<N>/apps/NAME.png and OUT_DIR/scalable/apps/NAME.svg
#include <cstdio>
#include <fstream>
#include <string>

#include "content/maneken/AppIcon.h"
#include "platform/DataDir.h"
#include "platform/render/ShapePicture.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: maneken-icons OUT_DIR NAME\n", stderr);
        return 2;
    }
    const std::string out = argv[1], name = argv[2];
    const auto shapes = mk::AppIconShapes();
    // y up in the art, y down in the picture.
    auto place = [](int size) {
        const float s = static_cast<float>(size);
        return mk::Affine2D{s, 0, 0, -s, 0, s};
    };
    std::string error;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        const std::string dir = out + "/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
        if (!mk::EnsureDirectory(dir, &error) ||
            !mk::PaintShapes(shapes, place(size), size, size).SavePng(dir + "/" + name + ".png", &error)) {
            std::fprintf(stderr, "maneken-icons: %s: %s\n", dir.c_str(), error.c_str());
            return 1;
        }
    }
    const std::string dir = out + "/scalable/apps";
    std::ofstream svg;
    if (mk::EnsureDirectory(dir, &error)) svg.open(dir + "/" + name + ".svg", std::ios::binary | std::ios::trunc);
    svg << mk::ShapesToSvg(shapes, place(512), 512, 512);
    if (!svg.flush()) {
        std::fprintf(stderr, "maneken-icons: cannot write %s/%s.svg %s\n", dir.c_str(), name.c_str(), error.c_str());
        return 1;
    }
    return 0;
}
