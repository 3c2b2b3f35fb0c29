#pragma once

#include <juce_core/juce_core.h>

// The maker's web server: one host, fixed at build time, serves the site and the update script.
juce::String getMakerOrigin();

// The site's top page, which the new-version notice opens.
juce::String getMakerSiteAddress();
