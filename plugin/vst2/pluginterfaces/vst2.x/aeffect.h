// The VST 2.4 effect interface comes from Debian's fst-dev (GPL-3+), whatever its alternative points at.
#pragma once

// fst-dev leaves some constants unnumbered: its placeholders are numbers that no host sends or reads.
// Where that would change what the framework's wrapper tells or does to a host, fst's constant takes
// another name while its header is read (a name that it pastes together is still replaced by a
// macro), and the constant gets the number that hosts use:
// - the bypass request, without which the wrapper would never see a host bypass the effect;
// - the pin flags, without which every pin would read as inactive, unpaired and of no arrangement.
#define effSetBypass fstUnnumberedSetBypass
#define kVstPinIsActive fstUnnumberedPinIsActive
#define kVstPinIsStereo fstUnnumberedPinIsStereo
#define kVstPinUseSpeaker fstUnnumberedPinUseSpeaker
#include <pluginterfaces/fst/aeffect.h>
#undef effSetBypass
#undef kVstPinIsActive
#undef kVstPinIsStereo
#undef kVstPinUseSpeaker

enum { effSetBypass = 44 };

enum
{
    kVstPinIsActive = 1 << 0,
    kVstPinIsStereo = 1 << 1,   // the first pin of a stereo pair
    kVstPinUseSpeaker = 1 << 2  // the pin's arrangement type is valid
};
