#pragma once

// libjpeg's Windows configuration leaves its `boolean` to the Windows headers, which declare it as
// ::boolean (unsigned char) before the framework includes jpeglib.h; the framework's loader then
// names the one inside its own namespace for the library.
#ifdef __cplusplus
namespace juce::jpeglibNamespace
{
typedef unsigned char boolean;
}
#endif
