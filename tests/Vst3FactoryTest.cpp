// The built VST3 module's factory, read directly through the module's entry points.

#include "host/ExpectedIdentity.h"

#include "host/LoadedLibrary.h"
#include "host/Vst3Interfaces.h"

#include <gtest/gtest.h>

namespace
{
using namespace Steinberg;

// Opens the bundle's library as a VST3 host does: the module's entry function, the factory, the
// module's exit function.
class Vst3Module
{
public:
    // Calls the platform's entry function before asking for the factory. The factory stays null
    // unless that call succeeded and both the exit function and GetPluginFactory were found, which
    // every test checks before using it.
    Vst3Module()
    {
       #if JUCE_WINDOWS
        const auto entry = library.find<bool (*)()> ("InitDll");
        exit = library.find<bool (*)()> ("ExitDll");
        const auto entered = entry != nullptr && entry();
       #else
        const auto entry = library.find<bool (*) (void*)> ("ModuleEntry");
        exit = library.find<bool (*)()> ("ModuleExit");
        // Off Windows, the entry function is given the library's own handle.
        const auto entered = entry != nullptr && entry (library.getHandle());
       #endif
        const auto getFactory = library.find<IPluginFactory* (*)()> ("GetPluginFactory");

        if (entered && exit != nullptr && getFactory != nullptr)
            factory = getFactory();
    }

    // The destructor body runs while the library member is still loaded, so the factory's release
    // and the exit function both happen before the library is freed. After an explicit release()
    // the factory is null, so nothing runs twice.
    ~Vst3Module()
    {
        if (factory != nullptr)
            release();
    }

    // Lets go of the factory and leaves the module; true when the module's exit function succeeds.
    bool release()
    {
        // Precondition: factory is non-null. Callers check this first, as the destructor does.
        factory->release();
        factory = nullptr;
        return exit();
    }

    IPluginFactory* factory = nullptr;

private:
    LoadedLibrary library { TARVIX_VST3_MODULE };
    // The factory is only obtained when this was found, so release() never calls a null exit.
    bool (*exit)() = nullptr;
};

// A class ID from its 32-digit text: the GUID's grouping in the Windows layout, the text's byte
// order elsewhere (the VST3 interfaces are COM-compatible on Windows only).
std::array<uint8_t, 16> classIdFromText (const std::string& text)
{
    std::array<uint8_t, 16> bytes {};

    // Reads two hex digits per byte, in text order. The text must hold 32 hex digits, or std::stoi
    // or substr throws.
    for (size_t i = 0; i < 16; ++i)
        bytes[i] = (uint8_t) std::stoi (text.substr (i * 2, 2), nullptr, 16);

   #if JUCE_WINDOWS
    // Reverses the first three groups of 4, 2 and 2 bytes. For example, text starting
    // 0011223344556677 gives bytes 33 22 11 00 55 44 77 66, and the last eight bytes stay as read.
    std::reverse (bytes.begin(), bytes.begin() + 4);
    std::reverse (bytes.begin() + 4, bytes.begin() + 6);
    std::reverse (bytes.begin() + 6, bytes.begin() + 8);
   #endif

    return bytes;
}

std::string textOf (const TUID classId)
{
    // Holds 32 hex digits plus the terminator.
    char text[33] {};
    FUID::fromTUID (classId).toString (text);
    return text;
}
} // namespace

TEST (Vst3Factory, AnnouncesTheMakerAndTwoClasses)
{
    Vst3Module module;
    ASSERT_NE (module.factory, nullptr);

    PFactoryInfo info {};
    ASSERT_EQ (module.factory->getFactoryInfo (&info), kResultOk);
    EXPECT_STREQ (info.vendor, "VARNO-AUDIO");
    // Adjacent literals join with the maker's host into one URL.
    EXPECT_STREQ (info.url, "https://" TARVIX_MAKER_HOST "/");
    EXPECT_STREQ (info.email, "support@varno-audio.com");
    EXPECT_EQ (info.flags, 0x10);
    EXPECT_EQ (module.factory->countClasses(), 2);
}

TEST (Vst3Factory, ClassesCarryTheIdentityInOrder)
{
    Vst3Module module;
    ASSERT_NE (module.factory, nullptr);

    IPluginFactory2* factory2 = nullptr;
    // queryInterface adds a reference, which the release at the end of the test gives back.
    ASSERT_EQ (module.factory->queryInterface (IPluginFactory2::iid, reinterpret_cast<void**> (&factory2)), kResultOk);

    const struct { const char* category; const char* classIdText; } classes[] = {
        { "Audio Module Class", "5653544F6C7A6C746172766978000000" },
        { "Component Controller Class", "5653454F6C7A6C746172766978000000" },
    };

    for (int index = 0; index < 2; ++index)
    {
        SCOPED_TRACE (classes[index].category);
        PClassInfo2 info {};
        ASSERT_EQ (factory2->getClassInfo2 (index, &info), kResultOk);

        // Checks the class ID both as the SDK prints it and as raw bytes, so a wrong byte layout
        // fails even when the text matches.
        EXPECT_EQ (textOf (info.cid), classes[index].classIdText);
        const auto expectedBytes = classIdFromText (classes[index].classIdText);
        EXPECT_EQ (0, std::memcmp (info.cid, expectedBytes.data(), 16));

       #if JUCE_WINDOWS
        // On Windows, the first class's raw bytes are also compared with fixed bytes,
        // independently of classIdFromText's reordering.
        if (index == 0)
            EXPECT_EQ (0, std::memcmp (info.cid, "\x4F\x54\x53\x56\x7A\x6C\x74\x6C\x61\x72\x76\x69\x78\0\0\0", 16));
       #endif

        EXPECT_EQ (info.cardinality, 0x7FFFFFFF);
        EXPECT_STREQ (info.category, classes[index].category);
        EXPECT_EQ (info.name, expected::name);
        EXPECT_EQ (info.classFlags, 0u);
        EXPECT_STREQ (info.subCategories, "Fx");
        EXPECT_EQ (info.vendor, expected::vendor);
        EXPECT_EQ (info.version, expected::version);
        EXPECT_STREQ (info.sdkVersion, "VST 3.6.13");
    }

    factory2->release();
}

TEST (Vst3Factory, ComponentProcessesBothSampleSizes)
{
    Vst3Module module;
    ASSERT_NE (module.factory, nullptr);

    PClassInfo info {};
    ASSERT_EQ (module.factory->getClassInfo (0, &info), kResultOk);

    Vst::IComponent* component = nullptr;
    ASSERT_EQ (module.factory->createInstance (info.cid, Vst::IComponent::iid, reinterpret_cast<void**> (&component)), kResultOk);
    // No host context is passed to initialize.
    ASSERT_EQ (component->initialize (nullptr), kResultOk);

    Vst::IAudioProcessor* processor = nullptr;
    ASSERT_EQ (component->queryInterface (Vst::IAudioProcessor::iid, reinterpret_cast<void**> (&processor)), kResultOk);
    EXPECT_EQ (processor->canProcessSampleSize (Vst::kSample32), kResultTrue);
    EXPECT_EQ (processor->canProcessSampleSize (Vst::kSample64), kResultTrue);

    // Let go in reverse order: the queried processor, then terminate before releasing the
    // component.
    processor->release();
    component->terminate();
    component->release();
}

TEST (Vst3Factory, ModuleExitsAndIsFreed)
{
    {
        Vst3Module module;
        ASSERT_NE (module.factory, nullptr);
        EXPECT_TRUE (LoadedLibrary::isInProcess (TARVIX_VST3_MODULE));
        // True means the module's exit function succeeded. The factory is now null, so the
        // destructor only frees the library.
        EXPECT_TRUE (module.release());
    }

    // Leaving the scope destroyed the library member, and the module must no longer be mapped.
    EXPECT_FALSE (LoadedLibrary::isInProcess (TARVIX_VST3_MODULE));
}
