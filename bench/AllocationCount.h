#pragma once
// Heap allocations of the benchmark program so far (every operator new is counted).
long BenchAllocationCount();
