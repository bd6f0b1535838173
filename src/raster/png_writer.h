// Writes a surface to a PNG file, pixel for pixel.
#pragma once

#include <filesystem>
#include <system_error>

#include "raster/surface.h"

namespace vardo {

// Writes the surface as an 8-bit RGB PNG (each 0x00BBGGRR value exactly), atomically, as
// WriteFileAtomic writes. False for an empty surface or when encoding or writing fails (error,
// when given, then says why writing failed); no partial file is left.
bool WritePng(const Surface& surface, const std::filesystem::path& path,
              std::error_code* error = nullptr);

}  // namespace vardo
