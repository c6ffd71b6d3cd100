#include "seq/SeqBootObjs.h"

#include "draw/QVView.h"

namespace nsBoot {
namespace nsObj {
const stObj OBJS_LIST[OBJS_COUNT] = {};
const float CAMERA_LENGTH[CAMERA_LENGTH_COUNT] = {50.0f, 150.0f, 270.0f, 400.0f, 700.0f};
}  // namespace nsObj
}  // namespace nsBoot

clSeqBootObjs::clSeqBootObjs() {}
clSeqBootObjs::~clSeqBootObjs() {}
void clSeqBootObjs::Draw() {}
void clSeqBootObjs::Run(void*) {}
void clSeqBootObjs::Step() {}
void clSeqBootObjs::ShowFrom(const clVector3f&) {}
