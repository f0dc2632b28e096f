#pragma once

#include <string>
#include <string_view>

// Content type served for a file name, by extension; unknown extensions are binary.
std::string mimeTypeForPath(std::string_view path);
