// Build tool: packs the client build directory into a C++ source linked into the host.
#include "lib/assetpack.h"

#include <fstream>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: lumivale-assetgen CLIENT_DIST_DIR OUTPUT_CPP\n";
        // A wrong call exits with 2, a failed run with 1.
        return 2;
    }
    try {
        const auto assets = packDirectory(argv[1]);
        // An empty directory counts as a failure, so a client that was not built cannot become an
        // empty table.
        if (assets.empty()) {
            std::cerr << "lumivale-assetgen: no files under " << argv[1] << "\n";
            return 1;
        }
        // The source is written beside the target and renamed at the end, so a failed write leaves
        // the previous output in place.
        const std::string temp = std::string(argv[2]) + ".tmp";
        {
            // The inner block closes the stream before the rename.
            std::ofstream out(temp, std::ios::binary | std::ios::trunc);
            out << renderAssetTableSource(assets);
            if (!out)
                throw std::runtime_error("cannot write " + temp);
        }
        std::filesystem::rename(temp, argv[2]);
        std::cout << "lumivale-assetgen: " << assets.size() << " files\n";
    } catch (const std::exception& e) {
        std::cerr << "lumivale-assetgen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
