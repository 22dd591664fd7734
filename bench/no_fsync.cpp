// Preloaded into the tool (LD_PRELOAD) to measure what writing the batch file
// to the disk costs: fsync and fdatasync return at once, doing nothing.
// Only for the benchmark; never in a run that matters.
extern "C" int fsync(int /*fd*/) { return 0; }
extern "C" int fdatasync(int /*fd*/) { return 0; }
