/*
 * Entry point of the benchmarks that need no Qt; all the work lies in RunBenchmarks.
 */
#include "RunBenchmarks.h"

int main(int argc, char** argv) {
    return tindrel::RunBenchmarks(argc, argv);
}
