// Large made-up table sets for benchmarks: texts of words drawn from small English and Russian
// word lists, deterministic for the same set and size.
#pragma once

#include <cstdint>

#include "tools/norvexdb-demo/text_set.h"

// records texts for set number set (0 to 2), in four blocks of consecutive texts. Every text
// is distinct, except that in each run of 16 texts the last repeats the one before it, and in
// every second run the last three share one English text (twin groups of 2 and 3).
TextSet SyntheticTextSet(int set, uint32_t records);
