// SHA-256 (FIPS 180-4) of a text, as 64 lower-case hexadecimal digits: the
// fingerprint of a loaded world in the record beside a table.
#pragma once

#include <string>
#include <string_view>

namespace herkunft {

std::string sha256(std::string_view daten);

} // namespace herkunft
