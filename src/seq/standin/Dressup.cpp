/*
 * Neutral answers: nothing to preload, and the next or default parts are those passed in.
 */
#include "seq/standin/Dressup.h"

bool GetDressupPreloadFiles(std::vector<std::string>* files, int) {
    if (files) files->clear();
    return false;
}

stCarParts GetDressupNextCarParts(enGameCarParts, const stCarParts& parts) { return parts; }

stCarParts GetDressupDefaultCarParts(enGameCarParts, const stCarParts& parts) { return parts; }
