#pragma once

class CommandRouter;

// The clipboard manager: `clipboard-manager|read_text`, `write_text`, `write_html` (with a plain-text
// alternative), `write_image` (encoded image bytes as a number array, or an image file path),
// `read_image` (PNG bytes as a number array) and `clear`.
void registerClipboardFacility(CommandRouter& router);
