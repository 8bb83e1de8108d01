#pragma once
// Where the program's own files are: the folder the data folder and level packs are found
// beside in a build tree.

#include <string>

namespace platform {

class FilesPort {
  public:
    virtual ~FilesPort() = default;

    // The directory that holds the program file, ending in '/'.
    virtual std::string programDirectory() = 0;
};

}  // namespace platform
