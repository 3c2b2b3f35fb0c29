// The VST 2.4 extended interface comes from Debian's fst-dev (GPL-3+), whatever its alternative points at.
#pragma once
// fst-dev's extended header holds the same declarations as its effect header: ours reads them first,
// with the bypass request numbered.
#include "aeffect.h"
#include <pluginterfaces/fst/aeffectx.h>
