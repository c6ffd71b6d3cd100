// clMeshInterface: the abstract mesh that model drawing builds from model
// files and draws; clMeshVBO implements it over GL buffer objects.
#pragma once

#include "graphics/MathTypes.h"

class clMeshInterface {
public:
    virtual bool setVertexList(clVector3* v, int n) = 0;
    virtual bool setIndexList(unsigned short* idx, int n) = 0;
    virtual bool setNormalList(clVector3* v, int n) = 0;
    virtual bool setColorList(clVector3* c, int n) = 0;
    virtual bool setColorList(clColorRGBA* c, int n) = 0;
    virtual bool setTextureList(int unit, clVector2* t, int n) = 0;
    virtual bool addPrimitive(int kind, int count) = 0;
    virtual bool addPrimitive(int kind, int* counts, int n) = 0;
    virtual bool setAttribute(unsigned long mask) = 0;
    virtual bool transfer(bool freeLists) = 0;
    virtual bool setup() = 0;
    virtual bool cancel() = 0;
    virtual bool draw() = 0;
    virtual ~clMeshInterface() {}
};
