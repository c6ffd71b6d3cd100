/*
 * Finds a labelled line in a text file and parses the number on the line below it. The loaders go
 * through Open, MoveToLabel and a further read into the same sLine, which overwrites the label
 * line. Every early return closes the file through the destructor of CFileBase.
 */
#include "engine/ekCFileBase.h"

#include <cstring>

#include "engine/ekDebug.h"

namespace ek {

bool CFileBase::Open(const char* path) {
    Close();
    if (!path) return false;
    size_t n = std::strlen(path);
    if (n < 1 || n >= sizeof sFileName) return false;
    // Copying n + 1 characters includes the terminator, which is why n must stay below the size of
    // the array.
    std::memcpy(sFileName, path, n + 1);
    fp = std::fopen(sFileName, "r");
    return fp != nullptr;
}

void CFileBase::Close() {
    if (fp) std::fclose(fp);
    fp = nullptr;
}

bool CFileBase::MoveToLabel(const char* label) {
    // 254 characters at a time, as the line buffer was always filled.
    while (fp && std::fgets(sLine, 255, fp)) {
        // Matches anywhere in the line, so a longer word containing the label also stops the
        // search.
        if (std::strstr(sLine, label)) return true;
    }
    MesPrint("ERROR : cannot find \"%s\" .\n", label);
    return false;
}

void BraceColonToSpace(char* s) {
    for (; *s; ++s)
        if (*s == ',' || *s == '{' || *s == '}') *s = ' ';
}

// The write position never gets ahead of the read position, so no unread character is overwritten.
void CutBlank(char* s) {
    char* out = s;
    for (const char* in = s; *in; ++in)
        if (*in != '\t' && *in != '\n' && *in != ' ') *out++ = *in;
    *out = '\0';
}

int LoadDummyInt(const char* path) {
    int result = 1;
    CFileBase f;
    if (!f.Open(path)) {
        MesPrint("############## DummyInt File Open Error : %s\n", path ? path : "");
        return result;
    }
    int v = 0;
    if (!f.MoveToLabel("DummyInt")) return result;
    if (std::fgets(f.sLine, 256, f.fp)) {
        // Turns "{ 12 }," into blanks around 12, which sscanf can then read.
        BraceColonToSpace(f.sLine);
        if (std::sscanf(f.sLine, "%d", &v) == 1) return v;
    }
    MesPrint("########## LOAD ERROR  : LoadDummyInt\n");
    return result;
}

float LoadDummyFloat(const char* path) {
    float result = 0.0f;
    CFileBase f;
    if (!f.Open(path)) {
        MesPrint("############## DummyFloat File Open Error : %s\n", path ? path : "");
        return result;
    }
    float v = 0;
    if (!f.MoveToLabel("DummyFloat")) return result;
    if (std::fgets(f.sLine, 256, f.fp)) {
        BraceColonToSpace(f.sLine);
        if (std::sscanf(f.sLine, "%f", &v) == 1) return v;
    }
    MesPrint("########## LOAD ERROR  : LoadDummyFloat\n");
    return result;
}

}  // namespace ek
