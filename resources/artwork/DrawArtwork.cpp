// Draws the panel picture and its lamps and writes them as PNG files, by default into resources/images.
#include "PanelArt.h"

#include <iostream>

namespace
{
bool writePng (const juce::Image& image, const juce::File& file)
{
    // An existing file is deleted first, because juce::FileOutputStream appends to a file that is
    // already there.
    file.deleteFile();
    juce::FileOutputStream stream (file);
    return stream.openedOk() && juce::PNGImageFormat().writeImageToStream (image, stream);
}
}

int main (int argc, char* argv[])
{
    // A relative argument is taken from the working directory, and an absolute one is used as it
    // is.
    const auto folder = argc > 1 ? juce::File::getCurrentWorkingDirectory().getChildFile (argv[1])
                                 : juce::File (TARVIX_IMAGES_DIR);
    const Lettering lettering;
    const PanelArt art (lettering);

    std::vector<std::pair<juce::String, juce::Image>> images { { "panel", art.drawPanel() } };

    for (const auto& lamp : PanelArt::lamps())
        images.emplace_back (lamp.name, art.drawLamp (lamp));

    for (const auto& [name, image] : images)
    {
        const auto file = folder.getChildFile (name + ".png");

        // Stops at the first failure with exit code 1, and files already written stay on disk.
        if (! writePng (image, file))
        {
            std::cerr << "cannot write " << file.getFullPathName() << '\n';
            return 1;
        }

        // Each written path is printed, one per line.
        std::cout << file.getFullPathName() << '\n';
    }

    return 0;
}
