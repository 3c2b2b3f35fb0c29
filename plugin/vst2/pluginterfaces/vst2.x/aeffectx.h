// The VST 2.4 extended interface comes from Debian's fst-dev (GPL-3+), whatever its alternative points at.
#pragma once
#include <pluginterfaces/fst/aeffectx.h>
