#pragma once
// AllocationCounter: how many heap allocations the benchmark program has made
// so far. Linking AllocationCounter.cpp replaces the global operator new.

long AllocationCount();
