#pragma once

// Built-in hosts of the operator, used before any setting is read. Neutral placeholders that an
// operator's build replaces.
inline constexpr const char* kUpdateServer1 = "update1.morvelant.example";
inline constexpr const char* kUpdateServer2 = "update2.morvelant.example";
inline constexpr const char* kSupportSite = "support.morvelant.example";
inline constexpr const char* kOperatorSite = "www.morvelant.example";
