#include "engine/platform/Platform.h"

int main() {
    // Placeholder until the program entry lands.
    return 1;
}
