#include "seq/PixcamCapture.h"

clPixcamCapture::clPixcamCapture() {}
clPixcamCapture::~clPixcamCapture() {}
void clPixcamCapture::Start() {}
void clPixcamCapture::Update() {}
void clPixcamCapture::Stop() {}
bool clPixcamCapture::StartCapture() { return false; }
