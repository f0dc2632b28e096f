/*
 * Links four media files into the program's read-only data and hands them out as byte views. Each
 * macro use puts a begin and an end label around a file's raw bytes, and the accessor pairs those
 * labels, so nothing is read from disk at run time.
 */
#include "seed/demo_media.h"

// The files are assembled into read-only data as they are; LUMIVALE_SEED_MEDIA_DIR names their folder.
#define LUMIVALE_EMBED(name, file)                                                                           \
    __asm__(".section .rodata\n"                                                                             \
            ".balign 16\n" #name "_begin:\n"                                                                 \
            ".incbin \"" LUMIVALE_SEED_MEDIA_DIR "/" file "\"\n" #name "_end:\n"                             \
            ".previous\n");                                                                                  \
    extern "C" const char name##_begin[];                                                                    \
    extern "C" const char name##_end[];

LUMIVALE_EMBED(lumivale_demo_photo, "photo.png")
LUMIVALE_EMBED(lumivale_demo_cover, "cover.png")
LUMIVALE_EMBED(lumivale_demo_video, "hike.webm")
LUMIVALE_EMBED(lumivale_demo_voice, "voice.webm")

namespace lumivale::server {

namespace {

// The labels enclose exactly the file's bytes, so their distance is the size. No terminating zero
// follows the data.
std::string_view between(const char* begin, const char* end) {
    return {begin, static_cast<std::size_t>(end - begin)};
}

} // namespace

const DemoMedia& demoMedia() {
    // Built on the first call; the views point at linked data and stay valid while the program
    // runs.
    static const DemoMedia media{between(lumivale_demo_photo_begin, lumivale_demo_photo_end),
                                 between(lumivale_demo_cover_begin, lumivale_demo_cover_end),
                                 between(lumivale_demo_video_begin, lumivale_demo_video_end),
                                 between(lumivale_demo_voice_begin, lumivale_demo_voice_end)};
    return media;
}

} // namespace lumivale::server
