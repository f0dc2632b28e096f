#include "desktops/setup/startup.h"
#include "lib/embeddedasset.h"

// Passes the embedded client files to the host, whose result becomes the exit code.
int main(int argc, char** argv) {
    return runHost(argc, argv, AssetTable({kEmbeddedAssets, kEmbeddedAssetCount}));
}
