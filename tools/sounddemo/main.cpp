// sounddemo DIR SCRIPT: plays a scene script through the game's sound layer.
#include <cstdio>
#include <iostream>

#include "sounddemo/SoundDemo.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: sounddemo DIR SCRIPT\n");
        return 2;
    }
    return nsSoundDemo::Run(argv[1], argv[2], std::cout);
}
