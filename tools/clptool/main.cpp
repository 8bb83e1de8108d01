/*
 * Passes the command line and standard streams to clptool::run.
 */
#include <iostream>

#include "tools/clptool/ClipTool.h"

int main(int argc, char** argv) {
    return clptool::run(argc, argv, std::cout, std::cerr);
}
