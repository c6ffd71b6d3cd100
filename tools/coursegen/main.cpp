// coursegen <dir>: writes ekArea_<City>.cpp for the four city courses.
#include <fstream>
#include <iostream>

#include "coursegen/CourseGen.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: coursegen <output dir>\n";
        return 2;
    }
    for (const auto& c : nsCourseGen::BuildAll()) {
        std::string path = std::string(argv[1]) + "/ekArea_" + c.name + ".cpp";
        std::string text = nsCourseGen::EmitArea(c);
        // Binary mode keeps the line ends as emitted; the directory must already exist, since the
        // stream does not create it.
        std::ofstream out(path, std::ios::binary);
        out << text;
        // Closing before the test lets a failed final flush count too, not just a failed open or
        // write.
        out.close();
        if (!out) {
            std::cerr << "coursegen: cannot write " << path << "\n";
            return 1;
        }
    }
    return 0;
}
