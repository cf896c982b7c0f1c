// The maker's web site, the host of the knowledge base, the product pages and the updates.
#pragma once

inline constexpr char kMakerWebHost[] = "www.orvelworks.com";
