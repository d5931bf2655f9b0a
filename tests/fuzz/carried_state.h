#pragma once
// For a target whose state carries over from one input to the next (data sets, windows, posted
// events): nearly every input then ends with more blocks allocated than freed, which libFuzzer
// takes for a leak suspect, running the input again and scanning the whole heap after it. That
// scan, not the code under test, was most of each input's time. Leaks are still reported when
// the run ends; an explicit -detect_leaks=1 on the command line brings the per-input check back.
// Include it in one source file per fuzz target.
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static char flag[] = "-detect_leaks=0";
    static std::vector<char*> args;
    args.assign(*argv, *argv + *argc);
    // Right after the program name: a flag given later on the command line wins.
    args.insert(args.begin() + (args.empty() ? 0 : 1), flag);
    args.push_back(nullptr);
    *argc = int(args.size()) - 1;
    *argv = args.data();
    return 0;
}
