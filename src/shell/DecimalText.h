#pragma once
// Numbers typed by the user or stored as text: the whole text, one optional sign, digits,
// within 32 bits. Anything else is no number, which every caller treats as "leave it".

#include <cstdint>
#include <optional>
#include <string_view>

namespace zrv {

std::optional<int32_t> ParseDecimal(std::string_view text);

}  // namespace zrv
