// The VST 2.4 effect interface comes from Debian's fst-dev (GPL-3+), whatever its alternative points at.
#pragma once

// fst-dev leaves the bypass request unnumbered: its placeholder is a number that no host sends, so the
// framework's wrapper would never see a host bypass the effect. fst's constant takes another name
// while its header is read (the name that it pastes together is still replaced by a macro), and the
// request gets the number that hosts send.
#define effSetBypass fstUnnumberedSetBypass
#include <pluginterfaces/fst/aeffect.h>
#undef effSetBypass

enum { effSetBypass = 44 };
