// What the program says of itself in more than one place.
#pragma once

namespace velmara {

// The maker's web page: the help menu opens it when the store names no page of its own,
// and the credit line printed on reports shows it.
inline constexpr char kPaginaWebFabricante[] = "www.velmara.example";

}  // namespace velmara
