#pragma once
// Heap allocations of the benchmark program so far (every operator new is counted).
long BenchAllocationCount();
// Bytes the program's operator new holds now (what it handed out and was not yet given back).
long BenchLiveHeapBytes();
