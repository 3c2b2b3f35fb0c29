#include "BankEngine.h"
#include <gtest/gtest.h>
TEST (BankEngine, Builds) { BankEngine e; EXPECT_EQ (e.position, 0); }
