// Registration of one engine benchmark beside its floor.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <benchmark/benchmark.h>

// One pass of a measured job; returns a checksum of everything it read, so that the work
// cannot be optimised away and the engine's pass can be checked against the floor's.
using MeasuredPass = std::function<uint64_t()>;

// Runs each pass once (which also brings the mapped pages in), and when both give the same
// checksum registers them as "<name>/engine" and "<name>/floor", each counting
// itemsPerPass items per iteration. False, registering nothing and printing the checksums
// to stderr, when they differ.
bool RegisterEngineAndFloor(const std::string& name, const MeasuredPass& engine,
                            const MeasuredPass& floor, int64_t itemsPerPass,
                            benchmark::TimeUnit unit);
