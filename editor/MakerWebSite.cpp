/*
 * Builds the site's HTTPS origin and top page from the build-time host.
 */
#include "MakerWebSite.h"

juce::String getMakerOrigin()
{
    return juce::String ("https://") + TARVIX_MAKER_HOST;
}

juce::String getMakerSiteAddress()
{
    return getMakerOrigin() + "/";
}
