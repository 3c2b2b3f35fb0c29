#pragma once

// What every host must see of Tarvix, written out independently of the build's own settings.

#include <cstdint>
#include <string>

namespace expected
{
inline const std::string name = "Tarvix";
inline const std::string vendor = "VARNO-AUDIO";
inline const std::string version = "1.0.2";
constexpr int32_t versionCode = 0x10002;
constexpr int32_t pluginCode = 0x4F6C7A6C;        // "Olzl"
constexpr int32_t manufacturerCode = 0x4D616E75;  // "Manu"

// The saved state: the framework's binary XML block around one empty settings element.
inline std::string stateBlock()
{
    const std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <MYPLUGINSETTINGS/>";
    return std::string ("VC2!", 4) + std::string ("\x3a\0\0\0", 4) + xml + std::string (1, '\0');
}
} // namespace expected
